// The GTK backend's own code on a display (run by on_virtual_display.sh):
// the program's dialogs as real windows (scrolled where larger than the work
// area) and the file chooser they open, the system menu that GTK draws, a
// right-click on the title bar, and the icons that the display scale
// (GDK_DPI_SCALE, which CTest sets per run) calls for.
//
// The program under test may sit in a modal loop (the system menu's) that
// only the test's own step ends, so each step runs from a timer of the main
// loop, is bounded, and on giving up ends the test program saying what it
// waited for.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The layer's resources.h first: the program's folder, also on the include
// path, has one of its own.
#include "window.h"

#include "gtk_backend.h"
#include "resource.h"

namespace {

constexpr gint64 kLimitMicroseconds = 20 * G_USEC_PER_SEC;

// Calls `step` every 10 ms from whichever loop runs until it returns true.
class Poll {
public:
   // `found`, when given, tells what the step last saw.
   Poll(std::string what, std::function<bool()> step, const std::string *found = nullptr)
      : m_what(std::move(what)), m_step(std::move(step)), m_found(found),
        m_end(g_get_monotonic_time() + kLimitMicroseconds)
   {
      m_source = g_timeout_add(10, Tick, this);
   }
   ~Poll()
   {
      if (!m_done) g_source_remove(m_source);
   }
   bool Done() const { return m_done; }
   // Runs the main loop until the step has succeeded.
   void Wait()
   {
      while (!m_done) gtk_main_iteration();
   }

private:
   static gboolean Tick(gpointer data)
   {
      auto *poll = static_cast<Poll *>(data);
      if (poll->m_step()) {
         poll->m_done = true;
         return G_SOURCE_REMOVE;
      }
      if (g_get_monotonic_time() > poll->m_end) {
         std::fprintf(stderr, "FAIL: waited %d s for %s%s%s\n", int(kLimitMicroseconds / G_USEC_PER_SEC),
                      poll->m_what.c_str(), poll->m_found ? "; found " : "",
                      poll->m_found ? poll->m_found->c_str() : "");
         std::exit(1);
      }
      return G_SOURCE_CONTINUE;
   }
   std::string m_what;
   std::function<bool()> m_step;
   const std::string *m_found;
   gint64 m_end;
   guint m_source = 0;
   bool m_done = false;
};

GtkWidget *NativeOf(const wnd::Window &window) { return static_cast<GtkWidget *>(window.native); }

GtkWindow *ToplevelOf(const wnd::Window &dialog)
{
   return GTK_WINDOW(gtk_widget_get_toplevel(NativeOf(*dialog.children.front())));
}

// The visible popup menu of a window, if one is open.
GtkMenuShell *OpenMenu(GtkWindow *window)
{
   for (GList *menu = gtk_menu_get_for_attach_widget(GTK_WIDGET(window)); menu; menu = menu->next)
      if (gtk_widget_get_mapped(GTK_WIDGET(menu->data))) return GTK_MENU_SHELL(menu->data);
   return nullptr;
}

// Each item of a menu as its label and, after a tab, the shortcut shown.
std::vector<std::string> MenuTexts(GtkMenuShell *menu)
{
   std::vector<std::string> texts;
   GList *items = gtk_container_get_children(GTK_CONTAINER(menu));
   for (GList *item = items; item; item = item->next) {
      if (GTK_IS_SEPARATOR_MENU_ITEM(item->data)) continue;
      GtkWidget *label = gtk_bin_get_child(GTK_BIN(item->data));
      std::string text = gtk_label_get_text(GTK_LABEL(label));
      guint key = 0;
      GdkModifierType modifiers;
      gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &modifiers);
      if (key) {
         gchar *shortcut = gtk_accelerator_get_label(key, modifiers);
         text += std::string("\t") + shortcut;
         g_free(shortcut);
      }
      texts.push_back(text);
   }
   g_list_free(items);
   return texts;
}

// The first image with a picture inside a widget.
GtkImage *ImageIn(GtkWidget *widget)
{
   if (GTK_IS_IMAGE(widget) && gtk_image_get_storage_type(GTK_IMAGE(widget)) != GTK_IMAGE_EMPTY) return GTK_IMAGE(widget);
   GtkImage *found = nullptr;
   if (GTK_IS_CONTAINER(widget))
      gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget *child, gpointer data) {
         auto *image = static_cast<GtkImage **>(data);
         if (!*image) *image = ImageIn(child);
      }, &found);
   return found;
}

// An image's picture: its width in pixels, and how many of the display's
// pixels each of them takes across.
struct Picture {
   int width;
   double enlargement;
};

Picture PictureOf(GtkImage *image)
{
   if (!image) return {0, 0};
   int windowScale = gtk_widget_get_scale_factor(GTK_WIDGET(image));
   if (GdkPixbuf *pixbuf = gtk_image_get_pixbuf(image)) return {gdk_pixbuf_get_width(pixbuf), double(windowScale)};
   cairo_surface_t *surface = nullptr;
   g_object_get(image, "surface", &surface, nullptr);
   if (!surface) return {0, 0};
   double scaleX, scaleY;
   cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
   Picture picture = {cairo_image_surface_get_width(surface), windowScale / scaleX};
   cairo_surface_destroy(surface);
   return picture;
}

// The work area of the monitor that shows a window.
GdkRectangle WorkAreaOf(GtkWindow *window)
{
   GdkRectangle area;
   gdk_monitor_get_workarea(
      gdk_display_get_monitor_at_window(gdk_display_get_default(), gtk_widget_get_window(GTK_WIDGET(window))), &area);
   return area;
}

bool Within(const GdkRectangle &inner, const GdkRectangle &outer)
{
   return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
          inner.y + inner.height <= outer.y + outer.height;
}

std::string Text(const GdkRectangle &r)
{
   return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
          std::to_string(r.y);
}

// Whether the window, with the frame that a window manager gives it, lies
// within the work area of its monitor; says where it lies.
bool LiesWithinItsWorkArea(GtkWindow *window, std::string &where)
{
   GdkWindow *shown = gtk_widget_get_window(GTK_WIDGET(window));
   if (!shown || !gtk_widget_get_mapped(GTK_WIDGET(window))) return false;
   GdkRectangle frame, area = WorkAreaOf(window);
   gdk_window_get_frame_extents(shown, &frame);
   where = Text(frame) + " in the work area " + Text(area);
   return Within(frame, area);
}

// The part of a widget that its style draws (its allocation less its
// margins), in the coordinates of its window.
GdkRectangle DrawnPart(GtkWidget *widget, GtkWidget *window)
{
   GtkBorder margin;
   gtk_style_context_get_margin(gtk_widget_get_style_context(widget), gtk_widget_get_state_flags(widget), &margin);
   GdkRectangle part = {margin.left, margin.top,
                        gtk_widget_get_allocated_width(widget) - margin.left - margin.right,
                        gtk_widget_get_allocated_height(widget) - margin.top - margin.bottom};
   gtk_widget_translate_coordinates(widget, window, part.x, part.y, &part.x, &part.y);
   return part;
}

// Whether the whole of a widget is drawn: it lies within each of the
// widgets that hold it, up to its window, each of which clips what it holds.
bool InView(GtkWidget *widget)
{
   if (!gtk_widget_get_mapped(widget)) return false;
   GtkWidget *window = gtk_widget_get_toplevel(widget);
   GdkRectangle place = DrawnPart(widget, window);
   for (GtkWidget *holder = gtk_widget_get_parent(widget); holder; holder = gtk_widget_get_parent(holder))
      if (!Within(place, DrawnPart(holder, window))) return false;
   return true;
}

// The buttons inside a widget.
void CollectButtons(GtkWidget *widget, std::vector<GtkWidget *> &buttons)
{
   if (GTK_IS_BUTTON(widget)) buttons.push_back(widget);
   if (GTK_IS_CONTAINER(widget))
      gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget *child, gpointer data) {
         CollectButtons(child, *static_cast<std::vector<GtkWidget *> *>(data));
      }, &buttons);
}

// The first widget of a type inside a widget, the widget itself included.
GtkWidget *FirstOfType(GtkWidget *widget, GType type)
{
   if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
   struct Search {
      GType type;
      GtkWidget *found;
   } search = {type, nullptr};
   if (GTK_IS_CONTAINER(widget))
      gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget *child, gpointer data) {
         auto *search = static_cast<Search *>(data);
         if (!search->found) search->found = FirstOfType(child, search->type);
      }, &search);
   return search.found;
}

// A key press, as the display hands it to a window. (Its release would go
// to wherever the press moved the focus, which may not be on the screen yet.)
void PressKey(GtkWindow *window, guint keyval, GdkModifierType modifiers)
{
   GdkDisplay *display = gdk_display_get_default();
   GdkKeymapKey *keys = nullptr;
   gint found = 0;
   gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &found);
   GdkEvent *press = gdk_event_new(GDK_KEY_PRESS);
   press->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
   press->key.time = GDK_CURRENT_TIME;
   press->key.keyval = keyval;
   press->key.state = modifiers;
   // Key bindings are looked up by the key, not by the symbol.
   if (found) {
      press->key.hardware_keycode = guint16(keys[0].keycode);
      press->key.group = guint8(keys[0].group);
   }
   gdk_event_set_device(press, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
   gtk_main_do_event(press);
   gdk_event_free(press);
   g_free(keys);
}

// The file chooser that is shown, if any.
GtkWindow *FileChooser()
{
   GtkWindow *chooser = nullptr;
   GList *windows = gtk_window_list_toplevels();
   for (GList *w = windows; w; w = w->next)
      if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) chooser = GTK_WINDOW(w->data);
   g_list_free(windows);
   return chooser;
}

class GtkBackendTest : public testing::Test {
protected:
   // A dialog of the program, shown, with the program's icon.
   wnd::Window *Show(UINT templateId)
   {
      wnd::Window *dialog = wnd::CreateDialogWindow(*wnd::programResources.FindDialog(templateId), nullptr);
      HICON icon = wnd::programResources.FindIcon(IDR_MAINFRAME);
      wnd::SendMessage(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
      wnd::SendMessage(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
      backend.ShowCentred(*dialog);
      GtkWidget *titleBar = gtk_window_get_titlebar(ToplevelOf(*dialog));
      Poll("the dialog \"" + dialog->text + "\" to be shown",
           [titleBar] { return gtk_widget_get_mapped(titleBar) && gtk_widget_get_allocated_width(titleBar) > 1; })
         .Wait();
      shown.push_back(dialog);
      return dialog;
   }
   void TearDown() override
   {
      for (wnd::Window *dialog : shown) wnd::DestroyWindow(dialog);
   }
   wnd::GtkBackend backend;
   std::vector<wnd::Window *> shown;
};

TEST_F(GtkBackendTest, SystemMenuShowsTheShortcutOfClose)
{
   wnd::Window *dialog = Show(IDD_CALIBRATION_DIALOG);
   GtkWindow *window = ToplevelOf(*dialog);
   std::vector<std::string> texts;
   Poll closer("the system menu to open", [&] {
      GtkMenuShell *menu = OpenMenu(window);
      if (!menu) return false;
      texts = MenuTexts(menu);
      gtk_menu_shell_deactivate(menu);
      return true;
   });
   wnd::OpenSystemMenu(dialog);
   EXPECT_TRUE(closer.Done());
   EXPECT_EQ(texts, (std::vector<std::string>{"Move", "Close\tAlt+F4"}));
}

// A right-click on a pixel of the title bar, or next to it, in the title
// bar's own coordinates.
TEST_F(GtkBackendTest, RightClickOnEveryPixelOfTheTitleBarDropsTheSystemMenu)
{
   wnd::Window *dialog = Show(IDD_CALIBRATION_DIALOG);
   GtkWindow *window = ToplevelOf(*dialog);
   GtkWidget *titleBar = gtk_window_get_titlebar(window);
   int width = gtk_widget_get_allocated_width(titleBar), height = gtk_widget_get_allocated_height(titleBar);
   struct Case {
      const char *where;
      int x, y;
      bool opens;
   } cases[] = {
      {"its leftmost pixel", 0, height / 2, true},
      {"its top left pixel", 0, 0, true},
      {"its bottom right pixel", width - 1, height - 1, true},
      {"its middle", width / 2, height / 2, true},
      {"the dialog's first row below it", 0, height, false},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.where);
      int x, y;
      ASSERT_TRUE(gtk_widget_translate_coordinates(titleBar, GTK_WIDGET(window), c.x, c.y, &x, &y));
      bool opened = false;
      // Ends the menu's modal loop as soon as the menu is up.
      Poll closer("a right-click on the title bar to be handled", [&] {
         if (GtkMenuShell *menu = OpenMenu(window)) {
            opened = true;
            gtk_menu_shell_deactivate(menu);
         }
         return false;
      });
      // The press, as the display hands it to the dialog's window; handling
      // it returns once the menu that it opens has closed.
      GdkEvent *press = gdk_event_new(GDK_BUTTON_PRESS);
      press->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
      press->button.time = GDK_CURRENT_TIME;
      press->button.x = x;
      press->button.y = y;
      press->button.button = GDK_BUTTON_SECONDARY;
      gdk_event_set_device(press, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_main_do_event(press);
      gdk_event_free(press);
      EXPECT_EQ(opened, c.opens);
   }
}

bool Overlap(const GdkRectangle &a, const GdkRectangle &b)
{
   return gdk_rectangle_intersect(&a, &b, nullptr);
}

// A dialog larger than the work area (CTest runs this test on screens and
// at text scales where the main dialog is) shows, at rest, a scrollbar in
// each direction in which its view holds more than it shows, beside the
// controls rather than over them.
TEST_F(GtkBackendTest, AScrolledDialogShowsItsScrollbarsAtRest)
{
   wnd::Window *dialog = Show(IDD_CALIBRATION_DIALOG);
   GtkWidget *viewport = gtk_widget_get_parent(gtk_widget_get_parent(NativeOf(*dialog->children.front())));
   if (!GTK_IS_VIEWPORT(viewport)) GTEST_SKIP() << "the dialog fits the work area";
   auto *view = GTK_SCROLLED_WINDOW(gtk_widget_get_parent(viewport));
   GtkWidget *window = GTK_WIDGET(ToplevelOf(*dialog));
   struct Direction {
      const char *name;
      GtkAdjustment *adjustment;
      GtkWidget *scrollbar;
   } directions[] = {{"down", gtk_scrolled_window_get_vadjustment(view), gtk_scrolled_window_get_vscrollbar(view)},
                     {"across", gtk_scrolled_window_get_hadjustment(view), gtk_scrolled_window_get_hscrollbar(view)}};
   Poll("the view of \"" + dialog->text + "\" to be laid out", [&] {
      return gtk_adjustment_get_page_size(directions[0].adjustment) > 0 &&
             gtk_adjustment_get_page_size(directions[1].adjustment) > 0;
   }).Wait();
   int scrolling = 0;
   for (const Direction &d : directions) {
      SCOPED_TRACE(d.name);
      if (gtk_adjustment_get_upper(d.adjustment) <= gtk_adjustment_get_page_size(d.adjustment)) continue;
      scrolling++;
      EXPECT_TRUE(InView(d.scrollbar));
      EXPECT_EQ(gtk_widget_get_opacity(d.scrollbar), 1.0);
      EXPECT_FALSE(Overlap(DrawnPart(d.scrollbar, window), DrawnPart(viewport, window)));
   }
   EXPECT_GT(scrolling, 0) << "the view shows all that it holds";
}

std::string Environment(const char *name, const char *unset)
{
   const char *value = std::getenv(name);
   return value ? value : unset;
}

// The title bar has room for 16 pixels times the text scale, the About box's
// icon for 32 times it; a window scale factor (GDK_SCALE) multiplies the
// display's pixels in that room again. Each shows the largest image that
// fits the room's display pixels, drawn at its own pixels.
TEST_F(GtkBackendTest, IconsAreTheImagesForTheDisplayScale)
{
   std::string textScale = Environment("GDK_DPI_SCALE", "1"), windowScale = Environment("GDK_SCALE", "1");
   struct Case {
      const char *textScale, *windowScale;
      int titleBar, aboutBox;
   } cases[] = {{"1", "1", 16, 32}, {"1.5", "1", 16, 48}, {"2", "1", 32, 48}, {"3", "1", 48, 48}, {"1", "2", 32, 48}};
   const Case *expected = nullptr;
   for (const Case &c : cases)
      if (textScale == c.textScale && windowScale == c.windowScale) expected = &c;
   if (!expected) GTEST_SKIP() << "no expectation for the text scale " << textScale << " at window scale " << windowScale;
   wnd::Window *about = Show(IDD_ABOUTBOX);
   Picture titleBar = PictureOf(ImageIn(gtk_window_get_titlebar(ToplevelOf(*about))));
   EXPECT_EQ(titleBar.width, expected->titleBar);
   EXPECT_EQ(titleBar.enlargement, 1);
   int icons = 0;
   for (auto &control : about->children) {
      if (control->kind == wnd::WindowKind::IconImage) {
         Picture icon = PictureOf(ImageIn(NativeOf(*control)));
         EXPECT_EQ(icon.width, expected->aboutBox);
         EXPECT_EQ(icon.enlargement, 1);
         icons++;
      }
   }
   EXPECT_EQ(icons, 1);
}

// On every screen, at every text scale and with or without a window manager
// (CTest runs this test on each), a dialog lies within the work area, and
// each of its controls that takes the focus is in view once it has it (a
// dialog larger than the work area scrolls it there). So are the buttons of
// its title bar.
TEST_F(GtkBackendTest, DialogsLieWithinTheWorkAreaWithEveryControlInReach)
{
   for (UINT templateId : {IDD_CALIBRATION_DIALOG, IDD_ABOUTBOX}) {
      wnd::Window *dialog = Show(templateId);
      SCOPED_TRACE(dialog->text);
      GtkWindow *window = ToplevelOf(*dialog);
      std::string where;
      Poll("the dialog \"" + dialog->text + "\" to lie within the work area", [&] {
         return LiesWithinItsWorkArea(window, where);
      }, &where).Wait();
      std::vector<GtkWidget *> titleBarButtons;
      CollectButtons(gtk_window_get_titlebar(window), titleBarButtons);
      EXPECT_EQ(titleBarButtons.size(), 2u) << "the system menu's button and the close box";
      for (GtkWidget *button : titleBarButtons)
         Poll("a button of the title bar of \"" + dialog->text + "\" to be in view", [button] {
            return InView(button);
         }).Wait();
      for (auto &control : dialog->children) {
         if (!(control->style & WS_TABSTOP)) continue;
         wnd::SetFocus(control.get());
         GtkWidget *widget = NativeOf(*control);
         Poll("the control \"" + control->text + "\" (id " + std::to_string(control->id) + ") to come into view",
              [widget] { return InView(widget); })
            .Wait();
      }
   }
}

// Folders of the test's own: one that the chooser opens in, with two text
// files, and, farther off, three more text files that the desktop's list
// of recently used files holds (the test's own list: on_virtual_display.sh
// gives it a data folder of its own).
class ChooserFiles {
public:
   static constexpr int kRecent = 3;
   ChooserFiles()
   {
      gchar *top = g_dir_make_tmp("chooser-XXXXXX", nullptr);
      m_top = top;
      g_free(top);
      folder = m_top + "/logs";
      std::string far = m_top + "/readings kept from an earlier session/of a sensor turned about every axis";
      g_mkdir_with_parents(folder.c_str(), 0700);
      g_mkdir_with_parents(far.c_str(), 0700);
      for (const char *name : {"readings-1.txt", "readings-2.txt"}) Write(folder + "/" + name);
      GtkRecentManager *recent = gtk_recent_manager_get_default();
      for (int k = 1; k <= kRecent; k++) {
         std::string path = far + "/earlier-readings-" + std::to_string(k) + ".txt";
         Write(path);
         gchar *uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
         m_uris.push_back(uri);
         g_free(uri);
         gtk_recent_manager_add_item(recent, m_uris.back().c_str());
      }
      // The list takes an item once it has looked the file up.
      Poll("the list of recently used files to hold the test's files", [this, recent] {
         for (const std::string &uri : m_uris)
            if (!gtk_recent_manager_has_item(recent, uri.c_str())) return false;
         return true;
      }).Wait();
   }
   ~ChooserFiles()
   {
      for (const std::string &uri : m_uris) gtk_recent_manager_remove_item(gtk_recent_manager_get_default(), uri.c_str(), nullptr);
      std::filesystem::remove_all(m_top);
   }
   std::string folder;

private:
   static void Write(const std::string &path) { g_file_set_contents(path.c_str(), "1 2 3\n", -1, nullptr); }
   std::string m_top;
   std::vector<std::string> m_uris;
};

// The chooser's list of files: how many rows it shows, and whether it shows
// its second column, Location, which Recent and a search add.
struct FileList {
   int rows;
   bool location;
};

FileList FileListOf(GtkWindow *chooser)
{
   GtkWidget *list = FirstOfType(GTK_WIDGET(chooser), GTK_TYPE_TREE_VIEW);
   if (!list || !gtk_widget_get_mapped(list)) return {0, false};
   GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
   GtkTreeViewColumn *location = gtk_tree_view_get_column(GTK_TREE_VIEW(list), 1);
   return {model ? gtk_tree_model_iter_n_children(model, nullptr) : 0,
           location && gtk_tree_view_column_get_visible(location)};
}

// A view of the file chooser: the key that brings it up, the widget that
// then takes what is typed (a field, or the place of the sidebar to open),
// and whether the chooser shows the view, all of it laid out; what it
// lacks goes to `missing`.
struct ChooserView {
   const char *name;
   guint key;
   GdkModifierType modifiers;
   bool (*takesTyping)(GtkWidget *focus);
   std::string typed;
   std::function<bool(GtkWindow *chooser, std::string &missing)> shown;
};

bool IsPlace(GtkWidget *focus)
{
   return GTK_IS_LIST_BOX_ROW(focus) && gtk_widget_get_ancestor(focus, GTK_TYPE_PLACES_SIDEBAR);
}
bool IsSearchField(GtkWidget *focus) { return GTK_IS_SEARCH_ENTRY(focus) && gtk_widget_get_mapped(focus); }
bool IsLocationField(GtkWidget *focus)
{
   return GTK_IS_ENTRY(focus) && !GTK_IS_SEARCH_ENTRY(focus) && gtk_widget_get_mapped(focus);
}

// Whether the chooser's focus is in a field that holds the text typed.
bool HoldsTyped(GtkWindow *chooser, const std::string &typed, std::string &missing)
{
   GtkWidget *field = gtk_window_get_focus(chooser);
   if (GTK_IS_ENTRY(field) && gtk_entry_get_text(GTK_ENTRY(field)) == typed) return true;
   missing = "no field with the focus that holds '" + typed + "'";
   return false;
}

// Whether the list shows at least `rows` files, with or without the
// Location column.
bool Lists(GtkWindow *chooser, int rows, bool location, std::string &missing)
{
   FileList list = FileListOf(chooser);
   if (list.rows >= rows && list.location == location) return true;
   missing = "a list of " + std::to_string(list.rows) + " files" + (list.location ? " with" : " without") +
             " the Location column";
   return false;
}

// On every screen, at every text scale and with or without a window manager
// (CTest runs this test on each), the file chooser lies within the work
// area with Open, Cancel and the filter in view, whatever it shows: the
// folder that it opens in; Recent (Alt+P, then Space on its first place),
// which lists the recently used files with their folders; a search there
// (Ctrl+F and a name), which lists them too; and the location field that
// Ctrl+L and a name bring up, which it did not have before. A field that
// takes what is typed is in view too.
TEST_F(GtkBackendTest, TheFileChooserLiesWithinTheWorkAreaInEveryView)
{
   Show(IDD_CALIBRATION_DIALOG);
   ChooserFiles files;
   const std::string searched = "readings", located = "sample";
   std::vector<ChooserView> views = {
      {"the folder", 0, GdkModifierType(0), nullptr, "",
       [](GtkWindow *chooser, std::string &missing) { return Lists(chooser, 2, false, missing); }},
      {"Recent", GDK_KEY_p, GDK_MOD1_MASK, IsPlace, " ",
       [](GtkWindow *chooser, std::string &missing) {
          return Lists(chooser, ChooserFiles::kRecent, true, missing);
       }},
      {"a search", GDK_KEY_f, GDK_CONTROL_MASK, IsSearchField, searched,
       [&](GtkWindow *chooser, std::string &missing) {
          return HoldsTyped(chooser, searched, missing) && Lists(chooser, ChooserFiles::kRecent, true, missing);
       }},
      {"the location field", GDK_KEY_l, GDK_CONTROL_MASK, IsLocationField, located,
       [&](GtkWindow *chooser, std::string &missing) { return HoldsTyped(chooser, located, missing); }},
   };
   std::size_t current = 0;
   bool typed = true, checked = false;
   std::string where = "no file chooser";
   Poll inspector("the file chooser to lie within the work area with Open, Cancel and the filter in view, "
                  "in each of its views", [&] {
      GtkWindow *chooser = FileChooser();
      if (!chooser) return false;
      const ChooserView &view = views[current];
      GtkWidget *focus = gtk_window_get_focus(chooser);
      if (!typed) {
         // Keys go to what takes them once it has the focus.
         where = std::string("in ") + view.name + ", nothing to type into with the focus";
         if (!view.takesTyping(focus)) return false;
         for (char c : view.typed) PressKey(chooser, gdk_unicode_to_keyval(guint(c)), GdkModifierType(0));
         typed = true;
         return false;
      }
      std::string missing;
      if (!view.shown(chooser, missing)) {
         where = std::string("in ") + view.name + ", " + missing;
         return false;
      }
      std::vector<std::pair<const char *, GtkWidget *>> needed = {
         {"Open", gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT)},
         {"Cancel", gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL)},
         {"the filter", FirstOfType(GTK_WIDGET(chooser), GTK_TYPE_COMBO_BOX_TEXT)}};
      if (GTK_IS_ENTRY(focus)) needed.push_back({"the field with the focus", focus});
      bool within = LiesWithinItsWorkArea(chooser, where);
      where = std::string("in ") + view.name + ", " + where;
      if (!within) return false;
      for (auto &widget : needed)
         if (!widget.second || !InView(widget.second)) {
            where += std::string(", ") + widget.first + " out of view";
            return false;
         }
      if (++current == views.size()) {
         checked = true;
         gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
         return true;
      }
      PressKey(chooser, views[current].key, views[current].modifiers);
      typed = false;
      return false;
   }, &where);
   std::string path;
   EXPECT_FALSE(backend.ChooseFileToOpen(shown.front(), {{"Text Files (*.txt)", {"*.txt"}}}, true, files.folder, path));
   EXPECT_TRUE(checked);
}

} // namespace

int main(int argc, char **argv)
{
   testing::InitGoogleTest(&argc, argv);
   if (!gtk_init_check(&argc, &argv)) {
      std::fprintf(stderr, "cannot open the display\n");
      return 1;
   }
   return RUN_ALL_TESTS();
}
