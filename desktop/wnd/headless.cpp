/*
 * A display-free backend for tests. Its modal calls (system menu, message box, file dialog) record
 * their arguments, set an open flag and run queued script steps until a step clears that flag. The
 * user-facing calls act on what is in front, checked in this order: an open menu, a message box,
 * the file dialog, then the front dialog. Focus and minimised state for each dialog live in a map
 * keyed by the dialog window. Painting goes through a context that writes each drawing call as a
 * line of text.
 */
#include "headless.h"

#include <cctype>
#include <stdexcept>

namespace wnd {

namespace {
// Appends one text line per drawing call to the backend's painted log, so a test can compare a
// paint as strings.
class RecordingDeviceContext : public DeviceContext {
public:
   explicit RecordingDeviceContext(std::vector<std::string> &log) : m_log(log) {}
   void FillBackground(const CRect &r) override
   {
      m_log.push_back("background " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                      std::to_string(r.right) + " " + std::to_string(r.bottom));
   }
   void DrawIcon(int x, int y, HICON) override
   {
      m_log.push_back("icon " + std::to_string(x) + " " + std::to_string(y));
   }

private:
   // Refers to the backend's own vector; Minimize creates the context on the stack, so it never
   // outlives the log.
   std::vector<std::string> &m_log;
};

// The access key of a menu text: the character after a single '&'.
char AccessKey(const std::string &text)
{
   // Lowercased so that ChooseMenuItem matches either case; a '&' as the last character yields
   // '\0'.
   std::size_t amp = text.find('&');
   return amp + 1 < text.size() ? char(std::tolower(static_cast<unsigned char>(text[amp + 1]))) : '\0';
}
} // namespace

// While this object lives, CurrentBackend returns it; after destruction, CurrentBackend throws.
HeadlessBackend::HeadlessBackend(CSize baseUnits) : m_baseUnits(baseUnits) { SetBackend(this); }

HeadlessBackend::~HeadlessBackend() { SetBackend(nullptr); }

// Steps run first in, first out, across all modal loops, in the order they were queued.
void HeadlessBackend::Then(std::function<void()> step) { m_script.push_back(std::move(step)); }

void HeadlessBackend::RunUntil(const std::function<bool()> &done)
{
   // The condition is tested before each step, so a loop whose condition already holds uses up no
   // step; steps left over wait for the next modal loop.
   while (!done()) {
      if (m_script.empty()) throw std::logic_error("a modal loop waits for input, and the script has no step left");
      // The step is taken off the queue before it runs, so a step that opens a nested modal loop
      // (a click that shows a message box) lets that loop run the following steps.
      std::function<void()> step = std::move(m_script.front());
      m_script.pop_front();
      step();
   }
}

void HeadlessBackend::Press(Key key)
{
   // Escape closes a menu with no command, so TrackSystemMenu returns 0; a message box closes on
   // Enter or Escape; other keys do nothing while either is open.
   bool cancel = key == Key::Escape;
   if (m_openMenu) {
      if (cancel) m_openMenu = nullptr;
   } else if (m_messageBoxOpen) {
      if (cancel || key == Key::Enter) m_messageBoxOpen = false;
   } else if (m_fileDialogOpen) {
      if (cancel) CancelFileDialog();
   } else if (Window *dialog = FrontDialog()) {
      DialogKey(dialog, key);
   }
}

bool HeadlessBackend::Type(const std::string &text)
{
   Window *dialog = FrontDialog();
   // Only appends to the focused edit control, and is refused while any modal is open.
   if (m_openMenu || m_messageBoxOpen || m_fileDialogOpen || !dialog) return false;
   Window *focus = GetFocus(*dialog);
   if (!focus || focus->kind != WindowKind::Edit) return false;
   focus->text += text;
   return true;
}

bool HeadlessBackend::Click(int id) { return FrontDialog() && ClickIn(FrontDialog(), id); }

bool HeadlessBackend::ClickIn(Window *dialog, int id)
{
   // Refused while a menu, message box or file dialog is open, after the dialog is destroyed, or
   // while it is disabled behind a modal dialog.
   if (m_openMenu || m_messageBoxOpen || m_fileDialogOpen || !IsWindow(dialog) || !dialog->enabled) return false;
   Window *control = dialog->Child(id);
   if (!control) return false;
   // Edits and push buttons take the focus as a real click would; a click on a text or group box
   // is accepted but changes nothing.
   if (control->kind == WindowKind::Edit || control->kind == WindowKind::PushButton) SetFocus(*control);
   if (control->kind == WindowKind::PushButton) ButtonClicked(control);
   return true;
}

void HeadlessBackend::ClickCloseBox()
{
   if (Window *dialog = FrontDialog()) CloseBoxClicked(dialog);
}

void HeadlessBackend::ClickSystemMenuIcon()
{
   if (Window *dialog = FrontDialog()) OpenSystemMenu(dialog);
}

void HeadlessBackend::RightClickTitleBar()
{
   if (Window *dialog = FrontDialog()) TitleBarRightClicked(dialog);
}

bool HeadlessBackend::ChooseMenuItem(char accessKey)
{
   if (!m_openMenu) return false;
   // Separators are skipped and the first item with a matching key wins; on no match the menu
   // stays open and false is returned.
   char wanted = char(std::tolower(static_cast<unsigned char>(accessKey)));
   for (const MenuItem &item : m_openMenu->items)
      if (!(item.flags & MF_SEPARATOR) && AccessKey(item.text) == wanted) {
         // The command is stored before the menu is closed, so TrackSystemMenu's loop returns it
         // when it sees the menu gone.
         m_chosenCommand = item.id;
         m_openMenu = nullptr;
         return true;
      }
   return false;
}

void HeadlessBackend::ChooseFile(const std::string &path)
{
   // Choosing with no dialog open is a script error, so this throws instead of returning false.
   if (!m_fileDialogOpen) throw std::logic_error("no file dialog is open");
   m_chosenPath = path;
   m_fileChosen = true;
   m_fileDialogOpen = false;
}

void HeadlessBackend::CancelFileDialog()
{
   if (!m_fileDialogOpen) throw std::logic_error("no file dialog is open");
   m_fileDialogOpen = false;
}

void HeadlessBackend::Minimize()
{
   Window *dialog = FrontDialog();
   if (!dialog) return;
   // The dialog is marked iconic before the paint, so its WM_PAINT handler sees IsIconic true; the
   // log keeps only this paint's calls.
   m_dialogs[dialog].iconic = true;
   m_painted.clear();
   RecordingDeviceContext dc(m_painted);
   Paint(dialog, dc);
}

int HeadlessBackend::FocusedId() const
{
   Window *dialog = FrontDialog();
   // Uses find rather than operator[] because this method is const; gives 0 with no front dialog
   // or no focus.
   auto state = m_dialogs.find(dialog);
   if (state == m_dialogs.end() || !state->second.focus) return 0;
   return state->second.focus->id;
}

std::string HeadlessBackend::TextOf(int id) const
{
   Window *dialog = FrontDialog();
   Window *control = dialog ? dialog->Child(id) : nullptr;
   if (!control) throw std::logic_error("no control " + std::to_string(id) + " in the dialog in front");
   return control->text;
}

// A new dialog starts with no focus and not minimised.
void HeadlessBackend::CreateWidgets(Window &dialog) { m_dialogs[&dialog] = DialogState(); }

void HeadlessBackend::DestroyWidgets(Window &dialog) { m_dialogs.erase(&dialog); }

// Focus is stored under the control's parent dialog; operator[] creates that entry if it is
// missing.
void HeadlessBackend::SetFocus(Window &control) { m_dialogs[control.parent].focus = &control; }

// For a dialog with no entry, operator[] inserts an empty state and returns null.
Window *HeadlessBackend::GetFocus(Window &dialog) { return m_dialogs[&dialog].focus; }

bool HeadlessBackend::IsIconic(Window &dialog) { return m_dialogs[&dialog].iconic; }

UINT HeadlessBackend::TrackSystemMenu(Window &, const Menu &menu, MenuPlace place)
{
   // The command is reset to 0, so a menu closed with Escape returns 0, which the caller takes as
   // no choice.
   m_openMenu = &menu;
   m_menuPlace = place;
   m_chosenCommand = 0;
   RunUntil([this] { return m_openMenu == nullptr; });
   return m_chosenCommand;
}

void HeadlessBackend::MessageBox(Window *owner, const std::string &text, const std::string &caption, UINT type)
{
   // Recorded before the loop runs, so OpenMessageBox shows it to script steps; the history keeps
   // every box ever shown.
   m_messageBoxes.push_back({text, caption, type, owner});
   m_messageBoxOpen = true;
   RunUntil([this] { return !m_messageBoxOpen; });
}

bool HeadlessBackend::ChooseFileToOpen(Window *, const std::vector<FileFilter> &filters, bool showReadOnly,
                                       const std::string &folder, std::string &path)
{
   m_fileFilters = filters;
   m_fileDialogShowsReadOnly = showReadOnly;
   m_fileDialogFolder = folder;
   m_fileDialogOpen = true;
   // Reset so that a cancelled dialog returns false and leaves the caller's path untouched.
   m_fileChosen = false;
   RunUntil([this] { return !m_fileDialogOpen; });
   if (m_fileChosen) path = m_chosenPath;
   return m_fileChosen;
}

} // namespace wnd
