// A backend without a display, for tests: it keeps each dialog's focus and
// state in memory, and its modal loops run the steps of a script in which a
// test plays the user (keys, clicks, typing, menu and file choices) and looks
// at what is on screen.
#ifndef WND_HEADLESS_H
#define WND_HEADLESS_H

#include <deque>
#include <map>

#include "backend.h"
#include "window.h"

namespace wnd {

class HeadlessBackend : public Backend {
public:
   struct MessageBoxShown {
      std::string text;
      std::string caption;
      UINT type;
      Window *owner;
   };

   // Installs itself as the current backend.
   explicit HeadlessBackend(CSize baseUnits = {6, 13});
   ~HeadlessBackend() override;

   // Queues a step; the modal loops run the steps in order, each while its
   // loop waits for input. A loop that waits with no step left throws.
   void Then(std::function<void()> step);
   bool ScriptFinished() const { return m_script.empty(); }

   // The user, acting on what is in front: the menu, message box or file
   // dialog that is open, else the enabled dialog made last.
   void Press(Key key);
   bool Type(const std::string &text);
   bool Click(int id);
   // A click into a given dialog, refused while it is disabled.
   bool ClickIn(Window *dialog, int id);
   void ClickCloseBox();
   void ClickSystemMenuIcon();
   void RightClickTitleBar();
   bool ChooseMenuItem(char accessKey);
   void ChooseFile(const std::string &path);
   void CancelFileDialog();
   // Minimises the dialog in front and paints it.
   void Minimize();

   // What the user sees.
   Window *FrontDialog() const { return ActiveDialog(); }
   int FocusedId() const;
   std::string TextOf(int id) const;
   const MessageBoxShown *OpenMessageBox() const { return m_messageBoxOpen ? &m_messageBoxes.back() : nullptr; }
   const std::vector<MessageBoxShown> &MessageBoxes() const { return m_messageBoxes; }
   const Menu *OpenMenu() const { return m_openMenu; }
   MenuPlace OpenMenuPlace() const { return m_menuPlace; }
   bool FileDialogOpen() const { return m_fileDialogOpen; }
   const std::vector<FileFilter> &FileDialogFilters() const { return m_fileFilters; }
   bool FileDialogShowsReadOnly() const { return m_fileDialogShowsReadOnly; }
   const std::string &FileDialogFolder() const { return m_fileDialogFolder; }
   // One line per drawing call of the last paint: "background l t r b",
   // "icon x y".
   const std::vector<std::string> &Painted() const { return m_painted; }

   // Backend
   CSize DialogBaseUnits() override { return m_baseUnits; }
   void CreateWidgets(Window &dialog) override;
   void DestroyWidgets(Window &dialog) override;
   void ShowCentred(Window &) override {}
   void TextChanged(Window &) override {}
   std::string ReadText(Window &window) override { return window.text; }
   void SetFocus(Window &control) override;
   Window *GetFocus(Window &dialog) override;
   void EnableChanged(Window &) override {}
   void IconChanged(Window &) override {}
   bool IsIconic(Window &dialog) override;
   void BeginMove(Window &) override {}
   void RunUntil(const std::function<bool()> &done) override;
   UINT TrackSystemMenu(Window &dialog, const Menu &menu, MenuPlace place) override;
   void MessageBox(Window *owner, const std::string &text, const std::string &caption, UINT type) override;
   bool ChooseFileToOpen(Window *owner, const std::vector<FileFilter> &filters, bool showReadOnly,
                         const std::string &folder, std::string &path) override;

private:
   struct DialogState {
      Window *focus = nullptr;
      bool iconic = false;
   };

   CSize m_baseUnits;
   std::deque<std::function<void()>> m_script;
   std::map<const Window *, DialogState> m_dialogs;
   std::vector<MessageBoxShown> m_messageBoxes;
   bool m_messageBoxOpen = false;
   const Menu *m_openMenu = nullptr;
   MenuPlace m_menuPlace = MenuPlace::BelowIcon;
   UINT m_chosenCommand = 0;
   bool m_fileDialogOpen = false;
   bool m_fileChosen = false;
   std::string m_chosenPath;
   std::vector<FileFilter> m_fileFilters;
   bool m_fileDialogShowsReadOnly = false;
   std::string m_fileDialogFolder;
   std::vector<std::string> m_painted;
};

} // namespace wnd

#endif
