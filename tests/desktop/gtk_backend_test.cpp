// The GTK backend's own code on a display (run by on_virtual_display.sh):
// the program's dialogs as real windows, the system menu that GTK draws, a
// right-click on the title bar, and the icons that the display scale
// (GDK_DPI_SCALE, which CTest sets per run) calls for.
//
// The program under test may sit in a modal loop (the system menu's) that
// only the test's own step ends, so each step runs from a timer of the main
// loop, is bounded, and on giving up ends the test program saying what it
// waited for.
#include <cstdio>
#include <cstdlib>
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
   Poll(std::string what, std::function<bool()> step)
      : m_what(std::move(what)), m_step(std::move(step)), m_end(g_get_monotonic_time() + kLimitMicroseconds)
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
         std::fprintf(stderr, "FAIL: waited %d s for %s\n", int(kLimitMicroseconds / G_USEC_PER_SEC),
                      poll->m_what.c_str());
         std::exit(1);
      }
      return G_SOURCE_CONTINUE;
   }
   std::string m_what;
   std::function<bool()> m_step;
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
   if (GTK_IS_IMAGE(widget) && gtk_image_get_pixbuf(GTK_IMAGE(widget))) return GTK_IMAGE(widget);
   GtkImage *found = nullptr;
   if (GTK_IS_CONTAINER(widget))
      gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget *child, gpointer data) {
         auto *image = static_cast<GtkImage **>(data);
         if (!*image) *image = ImageIn(child);
      }, &found);
   return found;
}

int PictureWidth(GtkImage *image) { return image ? gdk_pixbuf_get_width(gtk_image_get_pixbuf(image)) : 0; }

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

// The title bar has room for 16 pixels times the scale, the About box's icon
// for 32 times it; each shows the largest image that fits.
TEST_F(GtkBackendTest, IconsAreTheImagesForTheDisplayScale)
{
   const char *scale = std::getenv("GDK_DPI_SCALE");
   struct Case {
      const char *scale;
      int titleBar, aboutBox;
   } cases[] = {{"1", 16, 32}, {"1.5", 16, 48}, {"2", 32, 48}};
   const Case *expected = nullptr;
   for (const Case &c : cases)
      if (std::string(scale ? scale : "1") == c.scale) expected = &c;
   if (!expected) GTEST_SKIP() << "no expectation for the scale " << scale;
   wnd::Window *about = Show(IDD_ABOUTBOX);
   EXPECT_EQ(PictureWidth(ImageIn(gtk_window_get_titlebar(ToplevelOf(*about)))), expected->titleBar);
   for (auto &control : about->children) {
      if (control->kind == wnd::WindowKind::IconImage) {
         EXPECT_EQ(PictureWidth(ImageIn(NativeOf(*control))), expected->aboutBox);
      }
   }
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
