/*
 * Drives a message box that the toolkit shows as a GTK dialog. playOnShownBox registers a
 * GestureRun; when the modal box comes up, the run finds the box's longest mapped label and
 * records its text and whether it is in front. It then sends synthesized GDK key and button events
 * straight into GTK's event dispatch. After the scripted gestures it presses Ctrl+C, then
 * right-clicks and chooses Copy from the context menu, reading the shared clipboard after each,
 * and finally answers the dialog with Cancel. GTK, GDK and Pango are reached through C calls
 * declared here or looked up with dlsym, and event structs are reproduced by layout.
 */
#include "ShownBoxGestures.h"

#include "ClipboardText.h"
#include "FirstModalRun.h"

#include "TestHarness.h"
#include "TopLevelWindows.h"

#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <cstdint>
#include <cstring>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

// GTK's development headers do not come with the toolkit's; these are the calls of its
// stable C interface that the gestures need (widgets and objects as untyped pointers).
// GTK and GObject are linked; GDK and Pango, which the toolkit loads, are looked up.
extern "C" {
// Matches GList's layout, so the list that gdk_window_peek_children returns can be walked without
// GLib's headers.
struct GListNode
{
    void* data;
    GListNode* next;
    GListNode* prev;
};
void* gtk_widget_get_window(void* widget);
int gtk_widget_get_mapped(void* widget);
int gtk_widget_get_visible(void* widget);
void gtk_container_forall(void* container, void (*callback)(void* widget, void* data),
                          void* data);
unsigned long gtk_container_get_type();
unsigned long gtk_label_get_type();
unsigned long gtk_dialog_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
const char* gtk_label_get_text(void* label);
void* gtk_label_get_layout(void* label);
void gtk_label_get_layout_offsets(void* label, int* x, int* y);
void gtk_main_do_event(void* event);
void gtk_dialog_response(void* dialog, int response);
void gtk_menu_shell_activate_item(void* menuShell, void* menuItem, int forceDeactivate);
void* g_object_ref(void* object);
void g_free(void* memory);
}

namespace
{
constexpr int gtkResponseCancel = -6;  // GTK_RESPONSE_CANCEL
// Pango positions come in units of 1/1024 pixel; characterPoint divides by this to get pixels.
constexpr int pangoScale = 1024;
// Put on the clipboard before each copy, so a copy that did nothing can be told apart from text
// left over from earlier.
const char* const nothingCopied = "(nothing copied)";

// GDK's event types and masks used here.
enum
{
    buttonPress = 4,
    doubleButtonPress = 5,
    tripleButtonPress = 6,
    buttonRelease = 7,
    keyPress = 8,
    keyRelease = 9,
};
constexpr unsigned button1Mask = 1 << 8;
constexpr unsigned button3Mask = 1 << 10;
// A window event-mask bit, unlike the two state masks above it; clickedWindow uses it to find a
// window that asks for presses.
constexpr int buttonPressMask = 1 << 8;

// The public fields of GdkEventKey and GdkEventButton (GTK 3), in their order.
struct KeyFields
{
    int type;
    void* window;
    signed char sendEvent;
    uint32_t time;
    unsigned state;
    unsigned keyval;
    int length;
    char* string;
    uint16_t hardwareKeycode;
    uint8_t group;
    unsigned isModifier : 1;
};
struct ButtonFields
{
    int type;
    void* window;
    signed char sendEvent;
    uint32_t time;
    double x;
    double y;
    double* axes;
    unsigned state;
    unsigned button;
    void* device;
    double xRoot;
    double yRoot;
};
// Pango's rectangle, in Pango units and not pixels.
struct PangoRect
{
    int x, y, width, height;
};
// GdkKeymapKey's layout, as filled in by gdk_keymap_get_entries_for_keyval.
struct KeymapKey
{
    unsigned keycode;
    int group;
    int level;
};

template <class Function>
Function gdk(const char* name)
{
    // Searches every library already loaded into the process; a missing symbol is a test failure
    // and gives a null pointer.
    void* found = dlsym(RTLD_DEFAULT, name);
    if (!found)
        ADD_FAILURE() << name << " is not loaded";
    return reinterpret_cast<Function>(found);
}

// Every member is resolved when the single instance is built, so GDK and Pango must already be
// loaded by the toolkit at that point.
struct Gdk
{
    void* (*eventNew)(int) = gdk<void* (*)(int)>("gdk_event_new");
    void (*eventFree)(void*) = gdk<void (*)(void*)>("gdk_event_free");
    void (*setDevice)(void*, void*) = gdk<void (*)(void*, void*)>("gdk_event_set_device");
    void (*setSourceDevice)(void*, void*) =
        gdk<void (*)(void*, void*)>("gdk_event_set_source_device");
    void* (*displayDefault)() = gdk<void* (*)()>("gdk_display_get_default");
    void (*displaySync)(void*) = gdk<void (*)(void*)>("gdk_display_sync");
    void* (*defaultSeat)(void*) = gdk<void* (*)(void*)>("gdk_display_get_default_seat");
    void* (*seatPointer)(void*) = gdk<void* (*)(void*)>("gdk_seat_get_pointer");
    void* (*seatKeyboard)(void*) = gdk<void* (*)(void*)>("gdk_seat_get_keyboard");
    void* (*keymapFor)(void*) = gdk<void* (*)(void*)>("gdk_keymap_get_for_display");
    int (*entriesForKeyval)(void*, unsigned, KeymapKey**, int*) =
        gdk<int (*)(void*, unsigned, KeymapKey**, int*)>("gdk_keymap_get_entries_for_keyval");
    GListNode* (*children)(void*) = gdk<GListNode* (*)(void*)>("gdk_window_peek_children");
    void* (*parent)(void*) = gdk<void* (*)(void*)>("gdk_window_get_parent");
    void (*position)(void*, int*, int*) = gdk<void (*)(void*, int*, int*)>("gdk_window_get_position");
    int (*width)(void*) = gdk<int (*)(void*)>("gdk_window_get_width");
    int (*height)(void*) = gdk<int (*)(void*)>("gdk_window_get_height");
    int (*visible)(void*) = gdk<int (*)(void*)>("gdk_window_is_visible");
    int (*events)(void*) = gdk<int (*)(void*)>("gdk_window_get_events");
    void (*userData)(void*, void**) = gdk<void (*)(void*, void**)>("gdk_window_get_user_data");
    int (*origin)(void*, int*, int*) = gdk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    void (*indexToPos)(void*, int, PangoRect*) =
        gdk<void (*)(void*, int, PangoRect*)>("pango_layout_index_to_pos");
    const char* (*layoutText)(void*) = gdk<const char* (*)(void*)>("pango_layout_get_text");
    void* (*atomIntern)(const char*, int) = gdk<void* (*)(const char*, int)>("gdk_atom_intern");
    void* (*selectionOwner)(void*) = gdk<void* (*)(void*)>("gdk_selection_owner_get");
    int (*windowType)(void*) = gdk<int (*)(void*)>("gdk_window_get_window_type");
};

const Gdk& gdkCalls()
{
    // The lookups happen on the first call, which comes from a gesture run while the box is shown,
    // long after the toolkit has loaded its libraries.
    static const Gdk calls;
    return calls;
}

// Callback for gtk_container_forall. It gathers labels depth first and descends into every
// container, including internal children that gtk_container_foreach would not visit.
void collectLabels(void* widget, void* found)
{
    auto* labels = static_cast<std::vector<void*>*>(found);
    if (g_type_check_instance_is_a(widget, gtk_label_get_type()))
        labels->push_back(widget);
    else if (g_type_check_instance_is_a(widget, gtk_container_get_type()))
        gtk_container_forall(widget, collectLabels, found);
}

// The shown label of the dialog with the longest text; null when there is none yet.
void* messageLabel(void* dialog)
{
    std::vector<void*> labels;
    gtk_container_forall(dialog, collectLabels, &labels);
    void* longest = nullptr;
    // Only mapped labels count, and on equal lengths the first one found is kept.
    for (void* label : labels)
        if (gtk_widget_get_mapped(label)
            && (!longest
                || std::strlen(gtk_label_get_text(label)) > std::strlen(gtk_label_get_text(longest))))
            longest = label;
    // A longest text that is empty means the message is not set yet, so null is returned and play
    // waits.
    return longest && *gtk_label_get_text(longest) ? longest : nullptr;
}

// Where window is within top (a window of its ancestry).
void offsetWithin(void* window, void* top, int& x, int& y)
{
    x = y = 0;
    // Adds each window's position relative to its parent, walking up to top; if top is not an
    // ancestor, the walk goes on to the root.
    for (void* w = window; w && w != top; w = gdkCalls().parent(w))
    {
        int wx, wy;
        gdkCalls().position(w, &wx, &wy);
        x += wx;
        y += wy;
    }
}

// The window that GDK gives a click at (x, y) of top to: the deepest visible one there,
// or its nearest ancestor that takes clicks.
void* clickedWindow(void* top, int x, int y)
{
    const Gdk& g = gdkCalls();
    void* deepest = top;
    // Descends one level at a time into the first visible child whose rectangle contains the
    // point, until no child at the current level contains it.
    for (bool deeper = true; deeper;)
    {
        deeper = false;
        for (GListNode* child = g.children(deepest); child; child = child->next)
        {
            void* w = child->data;
            int cx, cy;
            offsetWithin(w, top, cx, cy);
            if (g.visible(w) && x >= cx && y >= cy && x < cx + g.width(w) && y < cy + g.height(w))
            {
                deepest = w;
                deeper = true;
                break;
            }
        }
    }
    // Then climbs to the first window that belongs to a widget and selects button presses, which
    // is where GDK would deliver the click; if there is none, top is used.
    for (void* w = deepest; w; w = g.parent(w))
    {
        void* data = nullptr;
        g.userData(w, &data);
        if (data && (g.events(w) & buttonPressMask))
            return w;
        if (w == top)
            break;
    }
    return top;
}

class GestureRun : public testing_support::FirstModalRun
{
public:
    GestureRun(const std::vector<testing_support::BoxGesture>& gestures) : gestures(gestures)
    {
        // The menu is chosen from a timer because the right click does not return while the popup
        // menu runs; the timer fires within the menu's own loop.
        menuTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { chooseCopy(); });
        retryTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { rightClick(); });
    }

    testing_support::ShownBox result;

private:
    void lookAt(wxDialog& dialog) override
    {
        box = &dialog;
        play();
    }
    void overdue(wxDialog&) override
    {
        // Closing lets the modal run end, so the caller's show() returns even when play never
        // finished.
        ADD_FAILURE() << "the box was still open after its gestures";
        close();
    }
    // A pending retry is stopped so it cannot fire against a box that has already ended.
    void ended() override { retryTimer.Stop(); }

    void play()
    {
        // The toolkit makes GTK's own message box when it runs it.
        widget = box->GetHandle();
        // Nothing can be read until the dialog is mapped and a label holds text, so the whole play
        // is put off instead of running on an empty box.
        label = widget && gtk_widget_get_mapped(widget) ? messageLabel(widget) : nullptr;
        if (!label)
        {
            lookAgain(50);
            return;
        }
        result.shown = gtk_label_get_text(label);
        result.inFront = shownInFront();
        // Marked before the gestures, so a selection that never reaches the clipboard shows up as
        // nothingCopied.
        testing_support::setClipboardText(nothingCopied);
        for (const testing_support::BoxGesture& gesture : gestures)
        {
            // Failures raised while this gesture is played name it.
            SCOPED_TRACE(gesture.name);
            for (const testing_support::BoxInput& input : gesture.inputs)
            {
                if (input.kind == testing_support::BoxInput::click)
                    click(input.lastCharacter, 1, input.presses);
                else
                    key(input.keyval, input.modifiers);
            }
        }
        // A hidden dialog means a gesture answered it; the copy steps are skipped and close is not
        // called.
        if (!gtk_widget_get_visible(widget))
        {
            ADD_FAILURE() << "a gesture ended the box";
            return;
        }
        // Ctrl+C is pressed up to 25 times. A read counts only while this process owns the
        // clipboard, because another test on the display may take it between the copy and the
        // read.
        for (int copies = 0; copies < 25; ++copies)
        {
            key('c', 1 << 2);  // Ctrl+C
            result.copied = testing_support::clipboardText();
            if (clipboardOurs())
                break;
        }

        testing_support::setClipboardText(nothingCopied);
        // Bound before the right click so that OnMenuOpen sees the popup the click opens.
        box->Bind(wxEVT_MENU_OPEN, &GestureRun::OnMenuOpen, this);
        rightClick();
    }

    // A context menu takes hold of the pointer and the keyboard while it is open; when
    // a window of another test that shares the display holds them for a moment, the
    // menu does not open or closes at once, and the right click is tried again a
    // little later.
    void rightClick()
    {
        click(true, 3, 1);  // returns once the context menu, if any, has closed
        // A menu timer that has not fired yet would act on a menu that has closed, so it is
        // stopped.
        menuTimer.Stop();
        openMenu = nullptr;  // gone with its window
        result.menuCopied = testing_support::clipboardText();
        // Tries again, up to 25 right clicks in all, when another process took the clipboard or
        // Copy left the marker in place; each retry runs from retryTimer 200 ms later, outside
        // this call.
        if ((!clipboardOurs() || result.menuCopied == nothingCopied) && ++rightClicks < 25)
        {
            testing_support::setClipboardText(nothingCopied);
            retryTimer.StartOnce(200);
            return;
        }
        // Finished either way: unbinding keeps later menus from being handled, and close ends the
        // box.
        box->Unbind(wxEVT_MENU_OPEN, &GestureRun::OnMenuOpen, this);
        close();
    }

    bool shownInFront() const
    {
        // Flushes GDK's pending requests so that a separate Xlib connection sees the windows as
        // this process left them.
        gdkCalls().displaySync(gdkCalls().displayDefault());
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const std::vector<testing_support::TopLevelWindow> windows =
            testing_support::topLevelWindowsOf(display, getpid());
        XCloseDisplay(display);
        // In front means the last entry of the list has the box's title; with no windows at all,
        // the box is not in front.
        return !windows.empty() && windows.back().title == title();
    }

    void close()
    {
        // A GTK dialog is answered as its Cancel button would answer it; anything else is ended
        // through the toolkit's modal loop.
        if (widget && g_type_check_instance_is_a(widget, gtk_dialog_get_type()))
            gtk_dialog_response(widget, gtkResponseCancel);
        else
            box->EndModal(wxID_CANCEL);
    }

    // The middle of the first or last character of the label's text, in the
    // coordinates of the dialog's window.
    void characterPoint(bool last, int& x, int& y) const
    {
        const Gdk& g = gdkCalls();
        void* layout = gtk_label_get_layout(label);
        const char* text = g.layoutText(layout);
        int index = 0;
        // For the last character, steps back from the terminating byte past UTF-8 continuation
        // bytes (10xxxxxx) to the start of the final character. For example, "añ" is 3 bytes:
        // strlen gives 3, then 2 (a continuation byte), so the index ends at 1.
        if (last)
        {
            index = int(std::strlen(text));
            if (index > 0)
                --index;
            while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80)
                --index;
        }
        PangoRect rect{};
        g.indexToPos(layout, index, &rect);
        int lx, ly;
        gtk_label_get_layout_offsets(label, &lx, &ly);
        int wx, wy;
        offsetWithin(gtk_widget_get_window(label), gtk_widget_get_window(widget), wx, wy);
        // Middle of the Pango rectangle in pixels, plus the layout's offset within the label's
        // window and that window's offset within the dialog's. For example, rect.x 10240 with
        // width 8192 gives (10240 + 4096) / 1024 = 14.
        x = wx + lx + (rect.x + rect.width / 2) / pangoScale;
        y = wy + ly + (rect.y + rect.height / 2) / pangoScale;
    }

    void* newEvent(int type, void* window, void* device) const
    {
        const Gdk& g = gdkCalls();
        void* event = g.eventNew(type);
        // The window field sits at the same offset in every GdkEvent variant, so this view serves
        // key events as well; the event holds its own reference to the window.
        static_cast<ButtonFields*>(event)->window = g_object_ref(window);
        // Both device and source device are set, so handlers that ask for either one find the
        // seat's device.
        g.setDevice(event, device);
        g.setSourceDevice(event, device);
        return event;
    }

    // presses clicks of button at the first or last character, as GDK reports them:
    // each press and release, the second and third press followed by a double and a
    // triple press.
    void click(bool lastCharacter, unsigned button, int presses)
    {
        const Gdk& g = gdkCalls();
        void* top = gtk_widget_get_window(widget);
        int x, y;
        characterPoint(lastCharacter, x, y);
        void* window = clickedWindow(top, x, y);
        int ox, oy, rx, ry;
        offsetWithin(window, top, ox, oy);
        g.origin(top, &rx, &ry);
        void* pointer = g.seatPointer(g.defaultSeat(g.displayDefault()));
        // x and y are made relative to the receiving window; the root coordinates add the top
        // window's origin on the screen.
        auto send = [&](int type, unsigned state) {
            void* event = newEvent(type, window, pointer);
            auto* fields = static_cast<ButtonFields*>(event);
            fields->x = x - ox;
            fields->y = y - oy;
            fields->xRoot = rx + x;
            fields->yRoot = ry + y;
            fields->button = button;
            fields->state = state;
            gtk_main_do_event(event);
            g.eventFree(event);
        };
        // A release reports the button as still held in its state, as GDK reports a real release.
        const unsigned held = button == 3 ? button3Mask : button1Mask;
        for (int press = 1; press <= presses; ++press)
        {
            // Every press is a plain press; the second and third are followed by the double and
            // triple press events that GTK's multi-click handling expects.
            send(buttonPress, 0);
            if (press == 2)
                send(doubleButtonPress, 0);
            if (press == 3)
                send(tripleButtonPress, 0);
            send(buttonRelease, held);
        }
    }

    void key(unsigned keyval, unsigned modifiers)
    {
        const Gdk& g = gdkCalls();
        void* display = g.displayDefault();
        KeymapKey* keys = nullptr;
        int count = 0;
        unsigned keycode = 0;
        int group = 0;
        // Takes the first keymap entry for the keyval as hardware keycode and group; with no
        // entry, both stay zero.
        if (g.entriesForKeyval(g.keymapFor(display), keyval, &keys, &count) && count > 0)
        {
            keycode = keys[0].keycode;
            group = keys[0].group;
        }
        g_free(keys);
        void* keyboard = g.seatKeyboard(g.defaultSeat(display));
        for (int type : {keyPress, keyRelease})
        {
            // Press, then release, both sent to the dialog's own GDK window, and GTK passes them
            // on to the focused widget.
            void* event = newEvent(type, gtk_widget_get_window(widget), keyboard);
            auto* fields = static_cast<KeyFields*>(event);
            fields->state = modifiers;
            fields->keyval = keyval;
            fields->hardwareKeycode = uint16_t(keycode);
            fields->group = uint8_t(group);
            gtk_main_do_event(event);
            g.eventFree(event);
        }
    }

    void OnMenuOpen(wxMenuEvent& event)
    {
        // Skipped so that the toolkit still does its own handling of the opening.
        event.Skip();
        if (wxMenu* menu = event.GetMenu())
        {
            openMenu = menu;
            // The choice is put off 50 ms so that it runs once the menu is shown and its loop is
            // running.
            menuTimer.StartOnce(50);
        }
    }

    // Chooses the open context menu's Copy as a click would.
    void chooseCopy()
    {
        wxMenu* menu = openMenu;
        // Cleared at once so that each opened menu is chosen from only once.
        openMenu = nullptr;
        if (!menu)
            return;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == "Copy")
            {
                // Activates the item's GTK widget and forces the menu to close, so the right click
                // in progress can return.
                gtk_menu_shell_activate_item(menu->m_menu, item->GetMenuItem(), 1);
                return;
            }
        ADD_FAILURE() << "the context menu has no Copy";
        gtk_menu_shell_activate_item(menu->m_menu, nullptr, 1);
    }

    // The clipboard is the display's, shared with the other tests: what it holds is
    // this process's only while a window of this process owns it. Once lost, that is
    // never so again until this process puts something there.
    static bool clipboardOurs()
    {
        const Gdk& g = gdkCalls();
        // GDK also knows the windows of other processes that asked this one for the
        // clipboard, as foreign windows.
        constexpr int foreignWindow = 4;  // GDK_WINDOW_FOREIGN
        // GDK gives the CLIPBOARD owner only when the owning window is known to this process, and
        // null otherwise.
        void* owner = g.selectionOwner(g.atomIntern("CLIPBOARD", 0));
        return owner && g.windowType(owner) != foreignWindow;
    }

    // Held by value, so the caller's vector need not outlive the run.
    const std::vector<testing_support::BoxGesture> gestures;
    wxTimer menuTimer, retryTimer;
    wxDialog* box = nullptr;
    void* widget = nullptr;
    void* label = nullptr;
    wxMenu* openMenu = nullptr;
    // Counts right clicks across retries, up to 25.
    int rightClicks = 0;
};
} // namespace

namespace testing_support
{
const std::vector<BoxGesture>& textGestures()
{
    // GDK's modifier bits and X keysyms for the keys these gestures use.
    constexpr unsigned shift = 1 << 0, control = 1 << 2;
    constexpr unsigned left = 0xff51, right = 0xff53, home = 0xff50, end = 0xff57, a = 'a';
    auto click = [](int presses, bool last) {
        BoxInput input{BoxInput::click};
        input.presses = presses;
        input.lastCharacter = last;
        return input;
    };
    auto key = [](unsigned keyval, unsigned modifiers) {
        BoxInput input{BoxInput::key};
        input.keyval = keyval;
        input.modifiers = modifiers;
        return input;
    };
    // Built once, on the first call. Every start is paired with every move, giving 5 × 6 = 30
    // gestures with names such as "Ctrl+A, then Shift+End".
    static const std::vector<BoxGesture> gestures = [&] {
        const std::vector<std::pair<std::string, BoxInput>> moves = {
            {"Shift+Left", key(left, shift)},
            {"Shift+Right", key(right, shift)},
            {"Ctrl+Shift+Left", key(left, control | shift)},
            {"Ctrl+Shift+Right", key(right, control | shift)},
            {"Shift+Home", key(home, shift)},
            {"Shift+End", key(end, shift)},
        };
        const std::vector<std::pair<std::string, BoxInput>> starts = {
            {"a double click on the last character", click(2, true)},
            {"a double click on the first character", click(2, false)},
            {"a triple click on the last character", click(3, true)},
            {"a triple click on the first character", click(3, false)},
            {"Ctrl+A", key(a, control)},
        };
        std::vector<BoxGesture> all;
        for (const auto& start : starts)
            for (const auto& move : moves)
                all.push_back({start.first + ", then " + move.first, {start.second, move.second}});
        return all;
    }();
    return gestures;
}

ShownBox playOnShownBox(const std::function<void()>& show, const std::vector<BoxGesture>& gestures)
{
    // Registered only around show(), so the run acts only on a modal box that show opens.
    GestureRun run(gestures);
    run.Register();
    show();
    run.Unregister();
    // came and title come from the base once the modal run has ended.
    run.result.came = run.came();
    run.result.title = run.title();
    // No box, or a box whose label never got text, is a failure, but whatever was recorded is
    // still returned.
    if (!run.result.came)
        ADD_FAILURE() << "no box came up";
    else if (run.result.shown.empty())
        ADD_FAILURE() << "the box had no label with text";
    return run.result;
}
} // namespace testing_support
