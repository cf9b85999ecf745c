// The shared suites' user on the headless platform: input goes through
// the layer's message queue, as a real keystroke's does.
#include "user.h"

#include "platform/headless/headless.h"
#include "beep_witness.h"

namespace {

class HeadlessUser : public User {
public:
    void Click(HWND hwnd) override { HlClick(hwnd); }
    void Type(const char *text) override { HlType(text); }
    // USER_KEYPAD changes nothing here: the backend's arrows, Home, End
    // and Delete carry the extended bit either way, which nothing reads.
    void Key(UINT vk, int modifiers) override
    {
        HlKey(vk, (modifiers & USER_SHIFT ? HL_SHIFT : 0) |
                      (modifiers & USER_CTRL ? HL_CTRL : 0) |
                      (modifiers & USER_ALT ? HL_ALT : 0));
    }
    void SetClipboard(const std::string &text) override { HlSetClipboard(text); }
    std::string Clipboard() override { return HlClipboard(); }
    void Pump() override { TvTestPump(); }
    HWND Focus() override { return HlFocus(); }
    int Caret() override { return HlCaret(HlFocus()); }
    int Beeps() override { return TvTestBeeps(); }
    int BeepCalls() override { return TvWitnessedBeepCalls(); }
    void Close(HWND hwnd) override { HlClose(hwnd); }
    void AltF4(HWND hwnd) override
    {
        HlClick(hwnd);
        HlKey(VK_F4, HL_ALT);
    }
    void AnswerBox() override { HlAnswerBox(); }
    HINSTANCE Instance() override { return TvProgramInstance(); }
    void Select(HWND edit, int start, int end) override { HlSelect(edit, start, end); }
    void Hold(UINT vk, int repeats) override { HlHold(vk, repeats); }
    void ClickAt(HWND edit, int place, int count, int modifiers) override
    {
        HlClickAt(edit, place, count, modifiers & USER_SHIFT ? HL_SHIFT : 0);
    }
    // The right click or the key; then, in the menu it opened, the
    // command's letter (or Escape).
    std::string ContextMenu(HWND edit, char command, UINT key, int modifiers) override
    {
        if (key != 0)
            Key(key, modifiers);
        else
            HlRightClick(edit);
        TvTestPump();
        /* No menu opened: the case finds its items missing. */
        std::string items = HlMenuItems();
        if (items.empty())
            return items;
        HlKey(command != 0 ? (UINT)command : (UINT)VK_ESCAPE, 0);
        TvTestPump();
        return items;
    }
    void Repaint(HWND hwnd) override { HlInvalidate(hwnd); }
    bool Enabled(HWND hwnd) override { return HlEnabled(hwnd); }
    void Tick() override { HlAdvance(10); }
    void Acted() override { HlAdvance(0); }
};

} // namespace

std::unique_ptr<User> MakeUser()
{
    // Resets the shared layer before the new user touches it, which also clears it under a user
    // made earlier.
    TvTestReset();
    return std::unique_ptr<User>(new HeadlessUser);
}
