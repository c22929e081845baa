#include "ShownMessageBoxKeys.h"

#include "TestHarness.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <optional>

// GTK's development headers do not come with the toolkit's; these are the calls of its
// stable C interface that the keys need (widgets and objects as untyped pointers).
extern "C" {
struct GListNode
{
    void* data;
    GListNode* next;
    GListNode* prev;
};
void* gtk_message_dialog_get_message_area(void* dialog);
GListNode* gtk_container_get_children(void* container);
void g_list_free(GListNode* list);
unsigned long gtk_label_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
const char* gtk_label_get_text(void* label);
void gtk_label_select_region(void* label, int start, int end);
int gtk_bindings_activate(void* object, unsigned keyval, unsigned modifiers);
void gtk_dialog_response(void* dialog, int response);
}

namespace
{
constexpr int gtkResponseOk = -5;  // GTK_RESPONSE_OK

// The first label of the box's message area that shows a text.
void* messageLabel(void* box)
{
    void* found = nullptr;
    GListNode* children = gtk_container_get_children(gtk_message_dialog_get_message_area(box));
    for (GListNode* child = children; child && !found; child = child->next)
        if (g_type_check_instance_is_a(child->data, gtk_label_get_type())
            && *gtk_label_get_text(child->data))
            found = child->data;
    g_list_free(children);
    return found;
}

// Lets the first message box through to the display and, once GTK shows it, types.
class TypeIntoBox : public wxModalDialogHook
{
public:
    explicit TypeIntoBox(const std::vector<testing_support::LabelKey>& keys) : keys(keys)
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { type(); });
    }

    std::string shown;
    bool entered = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (entered || !dynamic_cast<wxMessageDialog*>(dialog))
            return wxID_NONE;  // for the other hooks to judge
        entered = true;
        box = dialog;
        real.emplace(dialog);
        timer.StartOnce(50);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    void type()
    {
        // The toolkit makes GTK's box when it runs it.
        void* widget = box->GetHandle();
        if (!widget)
        {
            timer.StartOnce(50);
            return;
        }
        if (void* label = messageLabel(widget))
        {
            shown = gtk_label_get_text(label);
            gtk_label_select_region(label, 0, -1);
            for (const testing_support::LabelKey& key : keys)
                gtk_bindings_activate(label, key.keyval, key.modifiers);
        }
        gtk_dialog_response(widget, gtkResponseOk);
    }

    const std::vector<testing_support::LabelKey> keys;
    wxTimer timer;
    wxDialog* box = nullptr;
    std::optional<testing_support::RealModalRun> real;
};
} // namespace

namespace testing_support
{
std::string typeIntoShownMessageBox(const std::function<void()>& show,
                                    const std::vector<LabelKey>& keys)
{
    TypeIntoBox typing(keys);
    typing.Register();
    show();
    typing.Unregister();
    if (!typing.entered)
        ADD_FAILURE() << "no message box came up";
    else if (typing.shown.empty())
        ADD_FAILURE() << "the message box had no label with text";
    return typing.shown;
}
} // namespace testing_support
