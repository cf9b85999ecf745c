// The whole program on the headless platform: WinMain from start to exit
// code, with a scripted user acting whenever the program waits.
#include "core/sync.h"
#include "platform/common/kernel.h"
#include "platform/headless/headless.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Fields = std::array<std::string, FIELD_COUNT>;
using Step = std::function<void()>;

/* Runs WinMain; each time the program waits, the next step acts. */
int RunProgram(std::vector<Step> steps, UINT codePage = 932)
{
    HlReset();
    TvSetReportedCodePage(codePage);
    size_t next = 0;
    HlOnIdle([&] {
        if (next < steps.size()) {
            steps[next++]();
            return;
        }
        ADD_FAILURE() << "the steps ran out with the program still running";
        if (!HlAnswerBox())
            HlClose(HlFindWindow("Quillbar"));
    });
    int code = WinMain(HlInstance(), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    EXPECT_EQ(next, steps.size()) << "the program ended before every step ran";
    return code;
}

HWND Main() { return HlFindWindow("Quillbar"); }

Fields Read()
{
    Fields f;
    for (int i = 0; i < FIELD_COUNT; ++i)
        f[i] = HlText(hwndField[i]);
    return f;
}

Step Close()
{
    return [] { EXPECT_TRUE(HlClose(Main())); };
}

// Let time pass by one timer period: the next tick runs.
Step Tick()
{
    return [] { HlAdvance(10); };
}

TEST(Program, StartsWithTheWindowItsFieldsAndTheTimer)
{
    int code = RunProgram({
        [] {
            HWND main = Main();
            ASSERT_NE(main, (HWND)NULL);
            EXPECT_EQ(HlText(main), "Tarnvell");
            EXPECT_EQ(HlStyle(main), (DWORD)(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
            EXPECT_EQ(HlExStyle(main), 0u);
            RECT r = HlRect(main);
            EXPECT_EQ(r.right - r.left, 400);
            EXPECT_EQ(r.bottom - r.top, 185);
            EXPECT_TRUE(HlVisible(main));
            EXPECT_EQ(HlFocus(), main); // no field has the focus

            const WNDCLASSEXA *wc = HlClass("Quillbar");
            ASSERT_NE(wc, nullptr);
            EXPECT_EQ(wc->style, (UINT)(CS_HREDRAW | CS_VREDRAW));
            EXPECT_EQ(wc->lpfnWndProc, &WndProc);
            EXPECT_EQ(wc->hInstance, HlInstance());
            EXPECT_EQ(HlIconResource(wc->hIcon), 0);
            EXPECT_EQ(HlIconResource(wc->hIconSm), 101);
            EXPECT_EQ(wc->hbrBackground, (HBRUSH)GetStockObject(WHITE_BRUSH));
            EXPECT_NE(wc->hCursor, (HCURSOR)NULL);
            EXPECT_EQ(wc->cbClsExtra, 0);
            EXPECT_EQ(wc->cbWndExtra, 0);
            EXPECT_EQ(wc->lpszMenuName, nullptr);

            std::vector<HWND> children = HlChildren(main);
            ASSERT_EQ(children.size(), (size_t)FIELD_COUNT);
            const int limits[FIELD_COUNT] = {32, 11, 20, 8};
            for (int i = 0; i < FIELD_COUNT; ++i) {
                SCOPED_TRACE("field " + std::to_string(i));
                HWND f = children[i];
                EXPECT_EQ(f, hwndField[i]);
                EXPECT_EQ(HlClassName(f), "EDIT");
                EXPECT_EQ(HlText(f), "");
                EXPECT_EQ(HlLimit(f), limits[i]);
                DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME |
                              WS_TABSTOP | ES_UPPERCASE | (i == 0 ? WS_GROUP : 0);
                EXPECT_EQ(HlStyle(f), style);
                EXPECT_EQ(HlChildId(f), (UINT_PTR)100);
                EXPECT_EQ(HlWindowInstance(f), HlInstance());
                RECT fr = HlRect(f);
                EXPECT_EQ(fr.left, 110);
                EXPECT_EQ(fr.top, 10 + 40 * i);
                EXPECT_EQ(fr.right - fr.left, 270);
                EXPECT_EQ(fr.bottom - fr.top, 25);
            }

            std::vector<HlTimer> timers = HlTimers();
            ASSERT_EQ(timers.size(), 1u);
            EXPECT_EQ(timers[0].hwnd, main);
            EXPECT_EQ(timers[0].id, (UINT_PTR)1001);
            EXPECT_EQ(timers[0].requested, 1u);
        },
        Close(),
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HlTimers().empty());
    EXPECT_EQ(Main(), (HWND)NULL);
}

TEST(Program, PaintsTheFourLabelsInCodePage932)
{
    const char *labels[FIELD_COUNT] = {
        "\x82\x51\x90\x69\x90\x94\x81\x46", "\x82\x57\x90\x69\x90\x94\x81\x46",
        "\x82\x50\x82\x4f\x90\x69\x90\x94\x81\x46",
        "\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46"};
    auto expectLabels = [&](size_t from) {
        const auto &log = HlPaintLog();
        ASSERT_EQ(log.size(), from + FIELD_COUNT);
        for (int i = 0; i < FIELD_COUNT; ++i) {
            const HlTextOut &t = log[from + (size_t)i];
            EXPECT_EQ(t.hwnd, Main());
            EXPECT_EQ(t.x, 0);
            EXPECT_EQ(t.y, 14 + 40 * i);
            EXPECT_EQ(t.bytes, labels[i]);
        }
    };
    int code = RunProgram({
        [&] {
            expectLabels(0);
            EXPECT_EQ(HlErases(Main()), 1);
            HlInvalidate(Main()); // covered and uncovered again
        },
        [&] {
            expectLabels(FIELD_COUNT);
            EXPECT_EQ(HlErases(Main()), 2);
        },
        Close(),
    });
    EXPECT_EQ(code, 0);
}

TEST(Program, DrawsTheLabelsAsUtf16WhereTheCodePageIsNot932)
{
    // As on a Windows system whose ANSI code page is 1252.
    const std::u16string labels[FIELD_COUNT] = {
        u"\uFF12\u9032\u6570\uFF1A", u"\uFF18\u9032\u6570\uFF1A",
        u"\uFF11\uFF10\u9032\u6570\uFF1A", u"\uFF11\uFF16\u9032\u6570\uFF1A"};
    int code = RunProgram({
        [&] {
            const auto &log = HlPaintLog();
            ASSERT_EQ(log.size(), (size_t)FIELD_COUNT);
            for (int i = 0; i < FIELD_COUNT; ++i) {
                EXPECT_TRUE(log[i].isWide);
                EXPECT_EQ(log[i].wide, labels[i]);
                EXPECT_EQ(log[i].y, 14 + 40 * i);
            }
        },
        Close(),
    }, 1252);
    EXPECT_EQ(code, 0);
}

TEST(Program, ConvertsWhileTheUserTypes)
{
    int code = RunProgram({
        [] {
            HlClick(hwndField[2]);
            HlType("25");
        },
        Tick(),
        [] {
            EXPECT_EQ(Read(), (Fields{"11001", "31", "25", "19"}));
            HlType("5");
        },
        Tick(),
        [] {
            EXPECT_EQ(Read(), (Fields{"11111111", "377", "255", "FF"}));
            EXPECT_EQ(HlBeeps(), 0);
            HlClick(hwndField[3]);
            HlType("g"); // folded to G, not a hexadecimal digit
        },
        Tick(),
        [] {
            EXPECT_EQ(Read(), (Fields{"11111111", "377", "255", "FF"}));
            EXPECT_EQ(HlBeeps(), 1);
        },
        Close(),
    });
    EXPECT_EQ(code, 0);
}

TEST(Program, KeypadFiveAnswersOnlyTheMainWindow)
{
    int code = RunProgram({
        [] {
            // A pending edit, then the notice opens before the next tick.
            HlClick(hwndField[2]);
            HlType("7");
            HlClick(Main());
            HlKey(VK_NUMPAD5, 0);
        },
        [] {
            ASSERT_EQ(HlBoxes().size(), 1u);
            const HlBox &box = HlBoxes()[0];
            EXPECT_TRUE(box.open);
            EXPECT_EQ(box.owner, Main());
            EXPECT_EQ(box.text, "That's right");
            EXPECT_EQ(box.caption, "MessageBox");
            EXPECT_EQ(box.type, (UINT)MB_OK);
            EXPECT_FALSE(HlEnabled(Main()));
            EXPECT_FALSE(HlClick(hwndField[0])); // the owner is disabled
            HlAdvance(10);                        // ticks go on in the box
        },
        [] {
            EXPECT_EQ(Read(), (Fields{"111", "7", "7", "7"}));
            HlKey(VK_RETURN, 0);
        },
        [] {
            EXPECT_FALSE(HlBoxes()[0].open);
            EXPECT_TRUE(HlEnabled(Main()));
            EXPECT_EQ(HlFocus(), Main()); // so the key answers again
            HlKey(VK_NUMPAD5, 0);
        },
        [] {
            EXPECT_EQ(HlBoxes().size(), 2u);
            HlAnswerBox();
        },
        [] {
            // In a field the same key types a 5.
            HlClick(hwndField[3]);
            HlKey(VK_NUMPAD5, 0);
        },
        Tick(),
        [] {
            EXPECT_EQ(HlBoxes().size(), 2u);
            EXPECT_EQ(Read(), (Fields{"1110101", "165", "117", "75"}));
        },
        Close(),
    });
    EXPECT_EQ(code, 0);
}

TEST(Program, EditsInsideTheErrorNoticeAreHandledAndKept)
{
    int code = RunProgram({
        [] {
            HlFailWrites(hwndField[0], 1, 5);
            HlClick(hwndField[2]);
            HlType("255");
        },
        Tick(),
        [] {
            // The notice has no owner: the fields stay editable.
            ASSERT_EQ(HlBoxes().size(), 1u);
            EXPECT_TRUE(HlBoxes()[0].open);
            EXPECT_EQ(HlBoxes()[0].owner, (HWND)NULL);
            EXPECT_TRUE(HlClick(hwndField[1]));
            HlType("7");
        },
        Tick(),
        [] {
            EXPECT_EQ(Read(), (Fields{"111", "7", "7", "7"}));
            HlAnswerBox();
        },
        Tick(),
        [] {
            // The interrupted update did not write its old value on.
            EXPECT_EQ(Read(), (Fields{"111", "7", "7", "7"}));
            for (int i = 0; i < FIELD_COUNT; ++i)
                EXPECT_FALSE(HlModified(hwndField[i]));
        },
        Close(),
    });
    EXPECT_EQ(code, 0);
}

TEST(Program, ClosingWhileTheErrorNoticeIsOpenExitsWithZero)
{
    int code = RunProgram({
        [] {
            HlFailWrites(hwndField[0], 1, 5);
            HlClick(hwndField[2]);
            HlType("9");
        },
        Tick(),
        [] {
            ASSERT_EQ(HlBoxes().size(), 1u);
            EXPECT_TRUE(HlClose(Main()));
        },
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Main(), (HWND)NULL);
    EXPECT_TRUE(HlTimers().empty());
}

} // namespace
