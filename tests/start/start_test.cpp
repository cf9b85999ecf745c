// The entry's checks before Qt starts: which options it answers, which
// platform plugins Qt will try, and whether their window systems can be
// reached, against real sockets and an X display nobody serves.
#include "platform/qt/start.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The environment the checks see: only what a test puts in it.
std::map<std::string, std::string> fakeEnv;

// Stands in for getenv. An unset name gives null and a name set to nothing gives a pointer to an
// empty string, a difference the rows with an empty WAYLAND_DISPLAY depend on. The pointer leads
// into fakeEnv itself, so it holds only until the entry is changed or the map is assigned anew.
const char *FakeEnv(const char *name)
{
    auto it = fakeEnv.find(name);
    return it == fakeEnv.end() ? nullptr : it->second.c_str();
}

// argv with the program's name first, as main gets it.
struct Args {
    std::vector<std::string> words;
    // Points into the strings of words, so it is good only while words keeps its size and its
    // strings stay where they are.
    std::vector<char *> argv;
    explicit Args(std::vector<std::string> rest) : words(std::move(rest))
    {
        // Goes in before any pointer is taken: inserting at the front moves the other strings, and
        // pointers taken earlier would be left dangling.
        words.insert(words.begin(), "tarnvell");
        // By reference, so that the addresses stored are those of the strings kept in words and
        // not of a loop copy.
        for (std::string &w : words)
            argv.push_back(&w[0]);
        // Ends the list with a null as main's argv does; argc() counts words and so leaves it out.
        argv.push_back(nullptr);
    }
    int argc() const { return (int)words.size(); }
    char **v() { return argv.data(); }
};

// Flattens a plugin list to one string, so that a single comparison checks names, systems and
// order: a Wayland entry followed by an X11 one reads "wayland/wayland xcb/x11". An empty list
// gives an empty string.
std::string Names(const std::vector<TqPlugin> &plugins)
{
    std::string s;
    for (const TqPlugin &p : plugins)
        s += (s.empty() ? "" : " ") + p.name + "/" +
             (p.system == TQ_X11 ? "x11" : p.system == TQ_WAYLAND ? "wayland" : "other");
    return s;
}

// A private directory for sockets, removed with what is in it.
class Sockets : public ::testing::Test {
protected:
    std::string dir;
    // The listening sockets, held open until TearDown: once closed, they would refuse connections
    // like the dead one.
    std::vector<int> fds;
    void SetUp() override
    {
        // fakeEnv is shared by all tests here, so what an earlier one left is dropped first.
        fakeEnv.clear();
        // A writable array, since mkdtemp puts the name it chose over the six X's.
        char tmpl[] = "/tmp/tarnvell-start-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        for (int fd : fds)
            close(fd);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // A socket at PATH; listening (a compositor is there) or already
    // closed (the file a compositor that died leaves behind).
    void Socket(const std::string &path, bool listening)
    {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Strictly less: together with the zeroed addr this leaves at least one zero byte to end
        // the copied path.
        ASSERT_LT(path.size(), sizeof addr.sun_path);
        path.copy(addr.sun_path, path.size());
        // Creates the socket's file at path. Closing the descriptor does not remove that file,
        // which is how the dead case gets a file with nobody behind it.
        ASSERT_EQ(bind(fd, (sockaddr *)&addr, sizeof addr), 0);
        ASSERT_EQ(listen(fd, 4), 0);
        if (listening)
            fds.push_back(fd);
        else
            close(fd);
    }
};

// An X display number with no server: no socket, no lock file, no
// abstract socket.
std::string AbsentDisplay()
{
    // Abstract sockets have no file for stat to find, but the kernel lists them here. If the list
    // cannot be read, all stays empty and the two stat calls alone decide.
    std::ifstream unixSockets("/proc/net/unix");
    std::string all((std::istreambuf_iterator<char>(unixSockets)), std::istreambuf_iterator<char>());
    for (int n = 4700; n < 5000; ++n) {
        std::string num = std::to_string(n);
        struct stat st;
        // A stat that succeeds means the number is taken. The newline after the number makes the
        // match end there: without it X4700 would also be found in X47001.
        if (stat(("/tmp/.X11-unix/X" + num).c_str(), &st) == 0 ||
            stat(("/tmp/.X" + num + "-lock").c_str(), &st) == 0 ||
            all.find("/tmp/.X11-unix/X" + num + "\n") != std::string::npos)
            continue;
        return ":" + num;
    }
    // All 300 numbers are taken; the caller has to check for this.
    return "";
}

TEST(StartOption, AnswersHelpAndVersionAndIgnoresEverythingElse)
{
    struct Row {
        const char *name;
        std::vector<std::string> args;
        TqOption want;
    };
    // A word that is no option does not end the search, as the file name before --version shows,
    // while "--" does.
    const Row rows[] = {
        {"no arguments", {}, TQ_RUN},
        {"--help", {"--help"}, TQ_HELP},
        {"--version after a file name", {"notes.txt", "--version"}, TQ_VERSION},
        {"the first of the two wins", {"--version", "--help"}, TQ_VERSION},
        {"after -- it is no option", {"--", "--help"}, TQ_RUN},
        {"one dash is not --help", {"-help"}, TQ_RUN},
        {"a longer word is not --help", {"--helpful"}, TQ_RUN},
        {"unknown options are ignored", {"--bogus", "-x"}, TQ_RUN},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Args a(row.args);
        EXPECT_EQ(TqStartOption(a.argc(), a.v()), row.want);
    }
}

TEST(PluginsToTry, FollowQtsOrderOfArgumentEnvironmentAndSession)
{
    struct Row {
        const char *name;
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        const char *want;
    };
    // In the folded list, "Wayland-EGL:foo=1" loses what follows the colon and still counts as
    // Wayland, and the empty entry between the two semicolons vanishes. A list such as ";:x;" is
    // set but names nothing, so it gives no plugins at all, whereas an empty variable gives the
    // default list.
    const Row rows[] = {
        {"nothing set: X11 only", {}, {}, "xcb/x11"},
        {"a Wayland display: Wayland, then X11", {{"WAYLAND_DISPLAY", "wayland-1"}}, {}, "wayland/wayland xcb/x11"},
        {"an empty WAYLAND_DISPLAY counts as set", {{"WAYLAND_DISPLAY", ""}}, {}, "wayland/wayland xcb/x11"},
        {"a Wayland session", {{"XDG_SESSION_TYPE", "wayland"}}, {}, "wayland/wayland xcb/x11"},
        {"an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, "xcb/x11"},
        {"QT_QPA_PLATFORM's list, names folded, arguments dropped",
         {{"QT_QPA_PLATFORM", "Wayland-EGL:foo=1;XCB;;offscreen"}}, {}, "wayland-egl/wayland xcb/x11 offscreen/other"},
        {"an empty QT_QPA_PLATFORM is unset", {{"QT_QPA_PLATFORM", ""}}, {}, "xcb/x11"},
        {"a list of empty entries names none", {{"QT_QPA_PLATFORM", ";:x;"}}, {}, ""},
        {"-platform overrides QT_QPA_PLATFORM",
         {{"QT_QPA_PLATFORM", "xcb"}}, {"-platform", "offscreen"}, "offscreen/other"},
        {"--platform too, and the last one counts",
         {}, {"--platform", "xcb", "-platform", "vnc;wayland"}, "vnc/other wayland/wayland"},
        {"-platform without a value is no option", {}, {"-platform"}, "xcb/x11"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the whole environment, so no variable of one row reaches the next.
        fakeEnv = row.env;
        Args a(row.args);
        EXPECT_EQ(Names(TqPluginsToTry(a.argc(), a.v(), FakeEnv)), row.want);
    }
    // This test has no fixture to clean up around it, so it empties the environment itself.
    fakeEnv.clear();
}

TEST_F(Sockets, WaylandIsReachableOnlyWhereACompositorListens)
{
    Socket(dir + "/wayland-live", true);
    Socket(dir + "/wayland-dead", false);
    const TqPlugin wayland{"wayland", TQ_WAYLAND};
    // No arguments beyond the program's name, so the environment alone decides each row.
    Args a({});
    struct Row {
        const char *name;
        std::map<std::string, std::string> env;
        const char *want;  // a part of the reason, or "" for reachable
    };
    // The missing and the dead socket both fail to connect, but with different system errors, and
    // the reason must tell them apart. The overlong path has 201 bytes, more than sun_path holds
    // on Linux.
    const Row rows[] = {
        {"a name in XDG_RUNTIME_DIR", {{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-live"}}, ""},
        {"an absolute path", {{"WAYLAND_DISPLAY", dir + "/wayland-live"}}, ""},
        {"a handed-over socket is not checked", {{"WAYLAND_SOCKET", "7"}}, ""},
        {"a missing socket", {{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-9"}},
         "No such file or directory"},
        {"wayland-0 by default", {{"XDG_RUNTIME_DIR", dir}}, "/wayland-0 ("},
        {"a socket nobody listens on", {{"WAYLAND_DISPLAY", dir + "/wayland-dead"}}, "Connection refused"},
        {"a name without XDG_RUNTIME_DIR", {{"WAYLAND_DISPLAY", "wayland-live"}},
         "no Wayland display wayland-live (XDG_RUNTIME_DIR is not set)"},
        {"a relative XDG_RUNTIME_DIR", {{"XDG_RUNTIME_DIR", "run"}, {"WAYLAND_DISPLAY", "w"}},
         "XDG_RUNTIME_DIR is not set"},
        {"a path too long for a socket", {{"WAYLAND_DISPLAY", "/" + std::string(200, 'w')}}, "is too long"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fakeEnv = row.env;
        std::string why = TqWhyUnreachable(wayland, a.argc(), a.v(), FakeEnv);
        // Reachable needs a comparison of its own: find with an empty string succeeds in any text,
        // so the check below would accept every reason.
        if (row.want[0] == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(row.want), std::string::npos) << why;
    }
}

TEST_F(Sockets, NoWindowReasonNamesEveryWindowSystemThatFailedOrNone)
{
    Socket(dir + "/wayland-live", true);
    const std::string absent = AbsentDisplay();
    // Stops here if no number is free, since an empty DISPLAY would turn the rows built on absent
    // into other cases.
    ASSERT_NE(absent, "");
    struct Row {
        const char *name;
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        std::string want;  // the whole reason
    };
    // One plugin that is reachable or cannot be checked is enough for an empty reason, even beside
    // a failing xcb. Otherwise the different failures are joined with "; " in the order of the
    // plugins. In the -display row the two displays differ, so the name in the reason shows which
    // was used.
    const Row rows[] = {
        {"a plain terminal", {}, {}, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"an X display nobody serves", {{"DISPLAY", absent}}, {}, "cannot connect to the X display " + absent},
        {"-display wins over DISPLAY", {{"DISPLAY", ":0"}}, {"-display", absent},
         "cannot connect to the X display " + absent},
        {"an empty -display falls back to DISPLAY", {{"DISPLAY", absent}}, {"-display", ""},
         "cannot connect to the X display " + absent},
        {"both of the default list",
         {{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", absent}}, {},
         "cannot connect to the Wayland display " + dir + "/wayland-9 (No such file or directory); "
         "cannot connect to the X display " + absent},
        {"the same failure is said once", {{"QT_QPA_PLATFORM", "xcb;xcb"}}, {},
         "no X display (DISPLAY is not set)"},
        {"a live compositor first: X is not asked",
         {{"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-live"}}, {}, ""},
        {"a plugin that cannot be checked is left to Qt", {{"QT_QPA_PLATFORM", "xcb;nosuchplugin"}}, {}, ""},
        {"offscreen needs no display", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, ""},
        {"no plugin named", {{"QT_QPA_PLATFORM", ";"}}, {},
         "QT_QPA_PLATFORM or -platform names no platform plugin"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fakeEnv = row.env;
        Args a(row.args);
        EXPECT_EQ(TqNoWindowReason(a.argc(), a.v(), FakeEnv), row.want);
        // Follows each call before the next row's environment is set; EXPECT_EQ, unlike ASSERT_EQ,
        // lets a row that fails get here too.
        TqEndChecks();
    }
}

}  // namespace
