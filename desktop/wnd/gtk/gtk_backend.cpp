#include "gtk_backend.h"

#include <algorithm>
#include <cmath>

#include "gap_layout.h"
#include "window.h"

namespace wnd {

namespace {

// The templates' dialog font ("MS Shell Dlg", 8 points) is drawn with a
// face of the same widths at the same size, so that texts take the room
// that their templates give them.
constexpr const char *kDialogFont = "Liberation Sans 8";

// The controls are drawn compact, so that an edit field fits the 12 to 14
// dialog units that its template gives it, as on the platform the templates
// were made for.
constexpr const char *kStyle = R"css(
.wnd-client, .wnd-client * { font: 8pt "Liberation Sans"; }
.wnd-client entry { min-height: 0; padding: 0 2px; border-radius: 0; }
.wnd-client button { min-height: 0; min-width: 0; padding: 0 4px; }
.wnd-client frame > border { border-radius: 0; }
.wnd-dialog headerbar { min-height: 0; padding: 2px 6px; }
.wnd-dialog headerbar button { min-height: 0; min-width: 0; padding: 2px; }
)css";

constexpr const char *kWindowKey = "wnd-window";

struct DialogWidgets {
   GtkWidget *window;
   GtkWidget *headerBar;
   GtkWidget *iconButton;
   GtkWidget *client;
};

DialogWidgets &WidgetsOf(Window &dialog) { return *static_cast<DialogWidgets *>(dialog.native); }

GtkWidget *WidgetOf(Window &control) { return static_cast<GtkWidget *>(control.native); }

Window *WindowOf(GtkWidget *widget)
{
   return widget ? static_cast<Window *>(g_object_get_data(G_OBJECT(widget), kWindowKey)) : nullptr;
}

GtkBackend *theBackend = nullptr;

// "&About..." becomes "_About..."; a shortcut after a tab is left out.
std::string MnemonicLabel(const std::string &text)
{
   std::string label;
   for (std::size_t i = 0; i < text.size() && text[i] != '\t'; i++) {
      if (text[i] == '_')
         label += "__";
      else if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
         label += text[i++];
      else
         label += text[i] == '&' ? '_' : text[i];
   }
   return label;
}

gboolean OnKeyPress(GtkWidget *, GdkEventKey *event, gpointer data)
{
   auto *dialog = static_cast<Window *>(data);
   bool alt = event->state & GDK_MOD1_MASK;
   bool shift = event->state & GDK_SHIFT_MASK;
   Key key;
   switch (event->keyval) {
   case GDK_KEY_Tab:
      key = shift ? Key::ShiftTab : Key::Tab;
      break;
   case GDK_KEY_ISO_Left_Tab:
      key = Key::ShiftTab;
      break;
   case GDK_KEY_Return:
   case GDK_KEY_KP_Enter:
      key = Key::Enter;
      break;
   case GDK_KEY_Escape:
      key = Key::Escape;
      break;
   case GDK_KEY_space:
      if (!alt) return FALSE;
      key = Key::AltSpace;
      break;
   case GDK_KEY_F4:
      if (!alt) return FALSE;
      key = Key::AltF4;
      break;
   case GDK_KEY_F1:
      key = Key::F1;
      break;
   default:
      return FALSE;
   }
   return DialogKey(dialog, key);
}

// A menu item shows the shortcut after a tab in its text ("Alt+F4") as its
// accelerator.
void ShowShortcut(GtkWidget *item, const std::string &text)
{
   std::size_t tab = text.find('\t');
   if (tab == std::string::npos) return;
   // "Ctrl+Shift+X" is "<Ctrl><Shift>X" to GTK.
   std::string shortcut = text.substr(tab + 1), accelerator;
   for (std::size_t plus; (plus = shortcut.find('+')) != std::string::npos && plus + 1 < shortcut.size();
        shortcut.erase(0, plus + 1))
      accelerator += "<" + shortcut.substr(0, plus) + ">";
   guint key;
   GdkModifierType modifiers;
   gtk_accelerator_parse((accelerator + shortcut).c_str(), &key, &modifiers);
   if (key) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key, modifiers);
}

// A right-click on the title bar drops the program's system menu rather
// than the toolkit's own window menu.
gboolean OnButtonPress(GtkWidget *window, GdkEventButton *event, gpointer data)
{
   auto *dialog = static_cast<Window *>(data);
   if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
   GtkWidget *titleBar = WidgetsOf(*dialog).headerBar;
   int x, y;
   if (!gtk_widget_translate_coordinates(window, titleBar, int(event->x), int(event->y), &x, &y)) return FALSE;
   if (x < 0 || y < 0 || x >= gtk_widget_get_allocated_width(titleBar) || y >= gtk_widget_get_allocated_height(titleBar))
      return FALSE;
   TitleBarRightClicked(dialog);
   return TRUE;
}

gboolean OnDelete(GtkWidget *, GdkEvent *, gpointer data)
{
   CloseBoxClicked(static_cast<Window *>(data));
   return TRUE; // the dialog decides whether and when its window goes
}

void OnClicked(GtkButton *, gpointer data) { ButtonClicked(static_cast<Window *>(data)); }

void OnIconButton(GtkButton *, gpointer data) { OpenSystemMenu(static_cast<Window *>(data)); }

// The work area of the monitor that shows `window`; without one, of the
// monitor under the pointer, where GTK centres a window that has no parent.
GdkRectangle WorkArea(GtkWindow *window)
{
   GdkDisplay *display = gdk_display_get_default();
   GdkWindow *shown = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
   GdkMonitor *monitor;
   if (shown) {
      monitor = gdk_display_get_monitor_at_window(display, shown);
   } else {
      int x, y;
      gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr, &x, &y);
      monitor = gdk_display_get_monitor_at_point(display, x, y);
   }
   GdkRectangle area;
   gdk_monitor_get_workarea(monitor, &area);
   return area;
}

// A dialog whose controls need more room than the work area leaves it
// shows them in a view of the room there is, which scrolls; a control that
// takes the focus scrolls into view. Its scrollbars stay shown beside the
// controls, so that it is plain there is more to see; each takes room from
// the other direction. One that fits keeps its controls straight in the
// window.
void FitToWorkArea(GtkWindow *window, GtkWidget *client, GtkWindow *owner)
{
   GdkRectangle area = WorkArea(owner);
   GtkRequisition whole, content;
   gtk_widget_get_preferred_size(GTK_WIDGET(window), nullptr, &whole);
   if (whole.width <= area.width && whole.height <= area.height) return;
   gtk_widget_get_preferred_size(client, nullptr, &content);
   int roomWidth = area.width - (whole.width - content.width);
   int roomHeight = area.height - (whole.height - content.height);

   GtkWidget *view = gtk_scrolled_window_new(nullptr, nullptr);
   GtkScrolledWindow *scrolled = GTK_SCROLLED_WINDOW(view);
   gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
   int barWidth, barHeight;
   gtk_widget_get_preferred_width(gtk_scrolled_window_get_vscrollbar(scrolled), nullptr, &barWidth);
   gtk_widget_get_preferred_height(gtk_scrolled_window_get_hscrollbar(scrolled), nullptr, &barHeight);
   bool down = content.height > roomHeight;
   bool across = content.width + (down ? barWidth : 0) > roomWidth;
   down = content.height + (across ? barHeight : 0) > roomHeight;
   gtk_widget_set_size_request(view, std::min(content.width + (down ? barWidth : 0), roomWidth),
                               std::min(content.height + (across ? barHeight : 0), roomHeight));
   g_object_ref(client);
   gtk_container_remove(GTK_CONTAINER(window), client);
   gtk_container_add(GTK_CONTAINER(view), client);
   g_object_unref(client);
   gtk_viewport_set_shadow_type(GTK_VIEWPORT(gtk_bin_get_child(GTK_BIN(view))), GTK_SHADOW_NONE);
   gtk_container_set_focus_hadjustment(GTK_CONTAINER(client), gtk_scrolled_window_get_hadjustment(scrolled));
   gtk_container_set_focus_vadjustment(GTK_CONTAINER(client), gtk_scrolled_window_get_vadjustment(scrolled));
   gtk_container_add(GTK_CONTAINER(window), view);
}

// At a large text scale the file chooser grows wider than the work area:
// its text fields ask for room by the character (its search field for 45),
// and its file list, which never scrolls across, asks for the width of every
// column (Recent and a search add a Location column). The fields take the
// width that the chooser gives them instead, and the list scrolls across.
void Narrow(GtkWidget *widget, gpointer)
{
   if (GTK_IS_ENTRY(widget)) gtk_entry_set_width_chars(GTK_ENTRY(widget), -1);
   GtkWidget *list = gtk_widget_get_parent(widget);
   if (GTK_IS_TREE_VIEW(widget) && GTK_IS_SCROLLED_WINDOW(list)) {
      GtkPolicyType down;
      gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(list), nullptr, &down);
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(list), GTK_POLICY_AUTOMATIC, down);
   }
   if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), Narrow, nullptr);
}

// The chooser adds fields and columns as it goes (the location field after
// Ctrl+L or a typed name, 45 characters wide; the Location column), so its
// width is checked each time it measures itself anew, not only as it is
// built.
void KeepWithinWidth(GtkContainer *chooser, gpointer area)
{
   int minimumWidth;
   gtk_widget_get_preferred_width(GTK_WIDGET(chooser), &minimumWidth, nullptr);
   if (minimumWidth > static_cast<const GdkRectangle *>(area)->width) Narrow(GTK_WIDGET(chooser), nullptr);
}

gboolean ListsFile(const GtkFileFilterInfo *file, gpointer filter)
{
   return static_cast<const FileFilter *>(filter)->Matches(file->display_name);
}

class CairoDeviceContext : public DeviceContext {
public:
   CairoDeviceContext(GtkWidget *widget, cairo_t *cr) : m_widget(widget), m_cr(cr) {}
   void FillBackground(const CRect &r) override
   {
      gtk_render_background(gtk_widget_get_style_context(gtk_widget_get_toplevel(m_widget)), m_cr, r.left, r.top,
                            r.Width(), r.Height());
   }
   void DrawIcon(int x, int y, HICON icon) override
   {
      GdkPixbuf *picture = theBackend->Picture(icon, 32);
      if (!picture) return;
      gdk_cairo_set_source_pixbuf(m_cr, picture, x, y);
      cairo_paint(m_cr);
   }

private:
   GtkWidget *m_widget;
   cairo_t *m_cr;
};

gboolean OnDraw(GtkWidget *widget, cairo_t *cr, gpointer data)
{
   CairoDeviceContext dc(widget, cr);
   Paint(static_cast<Window *>(data), dc);
   return FALSE;
}

GtkWidget *MakeControl(Window &control, GtkWidget *window)
{
   GtkWidget *widget = nullptr;
   switch (control.kind) {
   case WindowKind::PushButton:
      widget = gtk_button_new_with_label(control.text.c_str());
      g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), &control);
      break;
   case WindowKind::GroupBox:
      widget = gtk_frame_new(control.text.empty() ? nullptr : control.text.c_str());
      break;
   case WindowKind::Edit:
      widget = gtk_entry_new();
      // The template decides the width, not the text.
      gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
      break;
   case WindowKind::Text:
      widget = gtk_label_new(control.text.c_str());
      gtk_label_set_xalign(GTK_LABEL(widget), (control.style & SS_TYPEMASK) == SS_CENTER ? 0.5f : 0.0f);
      gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
      break;
   case WindowKind::IconImage:
      widget = theBackend->ScaledImage(control.image, 32, gtk_widget_get_scale_factor(window));
      if (!widget) widget = gtk_image_new();
      gtk_widget_set_halign(widget, GTK_ALIGN_START);
      gtk_widget_set_valign(widget, GTK_ALIGN_START);
      break;
   case WindowKind::Dialog:
      break;
   }
   gtk_widget_set_can_focus(widget, (control.style & WS_TABSTOP) != 0);
   g_object_set_data(G_OBJECT(widget), kWindowKey, &control);
   return widget;
}

// Whether the template puts a static text into the line of another one.
bool Over(const Window &host, const Window &text)
{
   return &host != &text && text.kind == WindowKind::Text && text.rect.left >= host.rect.left &&
          text.rect.left < host.rect.right && text.rect.top < host.rect.bottom && text.rect.bottom > host.rect.top;
}

// Small static texts that the template puts into a run of spaces of another
// one go where the font in use leaves that gap, and the gap takes their
// measured width.
void PlaceGapTexts(Window &dialog)
{
   for (auto &host : dialog.children) {
      if (host->kind != WindowKind::Text || (host->style & SS_TYPEMASK) != SS_LEFT ||
          host->text.find("  ") == std::string::npos)
         continue;
      std::vector<Window *> smallTexts;
      std::vector<GapText> gapTexts;
      for (auto &text : dialog.children)
         if (Over(*host, *text)) {
            smallTexts.push_back(text.get());
            gapTexts.push_back({text->text, text->rect.left - host->rect.left});
         }
      if (gapTexts.empty()) continue;
      GtkWidget *label = WidgetOf(*host);
      PangoAttrList *attributes = LayOutGapTexts(gtk_widget_get_pango_context(label), host->text, gapTexts);
      gtk_label_set_attributes(GTK_LABEL(label), attributes);
      pango_attr_list_unref(attributes);
      for (std::size_t k = 0; k < smallTexts.size(); k++)
         gtk_fixed_move(GTK_FIXED(WidgetsOf(dialog).client), WidgetOf(*smallTexts[k]), host->rect.left + gapTexts[k].x,
                        smallTexts[k]->rect.top);
   }
}

CSize MeasureDialogFont()
{
   PangoContext *context = gdk_pango_context_get();
   PangoFontDescription *font = pango_font_description_from_string(kDialogFont);
   PangoLayout *layout = pango_layout_new(context);
   pango_layout_set_font_description(layout, font);
   pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
   int width, height;
   pango_layout_get_pixel_size(layout, &width, &height);
   PangoFontMetrics *metrics = pango_context_get_metrics(context, font, nullptr);
   int fontHeight = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
   pango_font_metrics_unref(metrics);
   g_object_unref(layout);
   pango_font_description_free(font);
   g_object_unref(context);
   // The average width of the 52 letters, rounded.
   return {(width / 26 + 1) / 2, fontHeight};
}

} // namespace

GtkBackend::GtkBackend()
{
   theBackend = this;
   GtkCssProvider *css = gtk_css_provider_new();
   gtk_css_provider_load_from_data(css, kStyle, -1, nullptr);
   gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
   g_object_unref(css);
   m_baseUnits = MeasureDialogFont();
   // The dialog font is measured at the screen's resolution, which carries
   // the user's text scale.
   double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
   m_scale = resolution > 0 ? resolution / 96 : 1;
   SetBackend(this);
}

GtkBackend::~GtkBackend()
{
   for (auto &picture : m_pictures) g_object_unref(picture.second);
   SetBackend(nullptr);
   theBackend = nullptr;
}

GdkPixbuf *GtkBackend::Picture(const IconImage &image)
{
   GdkPixbuf *&picture = m_pictures[&image];
   if (!picture) picture = gdk_pixbuf_new_from_xpm_data(const_cast<const char **>(image.xpm));
   return picture;
}

GdkPixbuf *GtkBackend::Picture(HICON icon, int size)
{
   const IconImage *image = icon ? icon->ImageOfSize(size) : nullptr;
   return image ? Picture(*image) : nullptr;
}

GtkWidget *GtkBackend::ScaledImage(HICON icon, int size, int windowScale)
{
   const IconImage *image = icon ? icon->ImageToFit(int(std::lround(size * m_scale * windowScale))) : nullptr;
   if (!image) return nullptr;
   cairo_surface_t *surface = gdk_cairo_surface_create_from_pixbuf(Picture(*image), windowScale, nullptr);
   GtkWidget *widget = gtk_image_new_from_surface(surface);
   cairo_surface_destroy(surface);
   return widget;
}

void GtkBackend::CreateWidgets(Window &dialog)
{
   auto *widgets = new DialogWidgets();
   dialog.native = widgets;
   widgets->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
   GtkWindow *window = GTK_WINDOW(widgets->window);
   gtk_window_set_title(window, dialog.text.c_str());
   gtk_window_set_resizable(window, FALSE);
   gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
   gtk_style_context_add_class(gtk_widget_get_style_context(widgets->window), "wnd-dialog");
   g_object_set_data(G_OBJECT(widgets->window), kWindowKey, &dialog);

   widgets->headerBar = gtk_header_bar_new();
   GtkHeaderBar *headerBar = GTK_HEADER_BAR(widgets->headerBar);
   gtk_header_bar_set_title(headerBar, dialog.text.c_str());
   gtk_header_bar_set_show_close_button(headerBar, (dialog.style & WS_SYSMENU) != 0);
   // A fixed-size dialog has neither a minimise nor a maximise box.
   gtk_header_bar_set_decoration_layout(headerBar, ":close");
   if (dialog.systemMenu) {
      widgets->iconButton = gtk_button_new();
      gtk_button_set_relief(GTK_BUTTON(widgets->iconButton), GTK_RELIEF_NONE);
      gtk_widget_set_can_focus(widgets->iconButton, FALSE);
      gtk_widget_set_tooltip_text(widgets->iconButton, "System menu (Alt+Space)");
      g_signal_connect(widgets->iconButton, "clicked", G_CALLBACK(OnIconButton), &dialog);
      gtk_header_bar_pack_start(headerBar, widgets->iconButton);
   }
   gtk_window_set_titlebar(window, widgets->headerBar);

   widgets->client = gtk_fixed_new();
   gtk_style_context_add_class(gtk_widget_get_style_context(widgets->client), "wnd-client");
   gtk_widget_set_size_request(widgets->client, dialog.rect.Width(), dialog.rect.Height());
   gtk_container_add(GTK_CONTAINER(window), widgets->client);
   for (auto &control : dialog.children) {
      GtkWidget *widget = MakeControl(*control, widgets->window);
      control->native = widget;
      gtk_widget_set_size_request(widget, control->rect.Width(), control->rect.Height());
      gtk_fixed_put(GTK_FIXED(widgets->client), widget, control->rect.left, control->rect.top);
   }

   PlaceGapTexts(dialog);
   // A window measures only what is shown. The default button is set after
   // the client has found its place: moving it into a view would take that
   // away again.
   gtk_widget_show_all(widgets->headerBar);
   gtk_widget_show_all(widgets->client);
   FitToWorkArea(window, widgets->client, dialog.owner ? GTK_WINDOW(WidgetsOf(*dialog.owner).window) : nullptr);
   for (auto &control : dialog.children)
      if (control->IsDefaultButton()) {
         gtk_widget_set_can_default(WidgetOf(*control), TRUE);
         gtk_window_set_default(window, WidgetOf(*control));
      }

   g_signal_connect(widgets->window, "key-press-event", G_CALLBACK(OnKeyPress), &dialog);
   g_signal_connect(widgets->window, "delete-event", G_CALLBACK(OnDelete), &dialog);
   g_signal_connect(widgets->window, "button-press-event", G_CALLBACK(OnButtonPress), &dialog);
   g_signal_connect(widgets->client, "draw", G_CALLBACK(OnDraw), &dialog);
}

void GtkBackend::DestroyWidgets(Window &dialog)
{
   DialogWidgets *widgets = &WidgetsOf(dialog);
   gtk_widget_destroy(widgets->window);
   delete widgets;
   dialog.native = nullptr;
   for (auto &control : dialog.children) control->native = nullptr;
}

void GtkBackend::ShowCentred(Window &dialog)
{
   GtkWindow *window = GTK_WINDOW(WidgetsOf(dialog).window);
   if (dialog.owner) {
      gtk_window_set_transient_for(window, GTK_WINDOW(WidgetsOf(*dialog.owner).window));
      gtk_window_set_modal(window, TRUE);
      gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
   } else {
      gtk_window_set_position(window, GTK_WIN_POS_CENTER);
   }
   gtk_window_set_skip_taskbar_hint(window, dialog.owner && !(dialog.exStyle & WS_EX_APPWINDOW));
   gtk_widget_show_all(GTK_WIDGET(window));
   gtk_window_present(window);
}

void GtkBackend::TextChanged(Window &window)
{
   const char *text = window.text.c_str();
   switch (window.kind) {
   case WindowKind::Dialog:
      gtk_window_set_title(GTK_WINDOW(WidgetsOf(window).window), text);
      gtk_header_bar_set_title(GTK_HEADER_BAR(WidgetsOf(window).headerBar), text);
      break;
   case WindowKind::Edit:
      gtk_entry_set_text(GTK_ENTRY(WidgetOf(window)), text);
      break;
   case WindowKind::Text:
      gtk_label_set_text(GTK_LABEL(WidgetOf(window)), text);
      PlaceGapTexts(*window.parent);
      break;
   case WindowKind::PushButton:
      gtk_button_set_label(GTK_BUTTON(WidgetOf(window)), text);
      break;
   case WindowKind::GroupBox:
      gtk_frame_set_label(GTK_FRAME(WidgetOf(window)), window.text.empty() ? nullptr : text);
      break;
   case WindowKind::IconImage:
      break;
   }
}

std::string GtkBackend::ReadText(Window &window)
{
   if (window.kind == WindowKind::Edit) return gtk_entry_get_text(GTK_ENTRY(WidgetOf(window)));
   return window.text;
}

void GtkBackend::SetFocus(Window &control) { gtk_widget_grab_focus(WidgetOf(control)); }

Window *GtkBackend::GetFocus(Window &dialog) { return WindowOf(gtk_window_get_focus(GTK_WINDOW(WidgetsOf(dialog).window))); }

void GtkBackend::IconChanged(Window &dialog)
{
   DialogWidgets &widgets = WidgetsOf(dialog);
   GList *pictures = nullptr;
   for (const IconImage *image : WindowIconImages(dialog)) pictures = g_list_append(pictures, Picture(*image));
   gtk_window_set_icon_list(GTK_WINDOW(widgets.window), pictures);
   g_list_free(pictures);
   if (widgets.iconButton)
      gtk_button_set_image(GTK_BUTTON(widgets.iconButton),
                           ScaledImage(dialog.icons[0], 16, gtk_widget_get_scale_factor(widgets.window)));
}

bool GtkBackend::IsIconic(Window &dialog)
{
   GdkWindow *window = gtk_widget_get_window(WidgetsOf(dialog).window);
   return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED);
}

void GtkBackend::BeginMove(Window &dialog)
{
   // Button 0 asks the window manager for a move by keyboard.
   int x, y;
   gtk_window_get_position(GTK_WINDOW(WidgetsOf(dialog).window), &x, &y);
   gtk_window_begin_move_drag(GTK_WINDOW(WidgetsOf(dialog).window), 0, x, y, GDK_CURRENT_TIME);
}

void GtkBackend::RunUntil(const std::function<bool()> &done)
{
   while (!done()) gtk_main_iteration();
}

UINT GtkBackend::TrackSystemMenu(Window &dialog, const Menu &menu, MenuPlace place)
{
   struct Tracking {
      UINT chosen = 0;
      bool open = true;
   } tracking;
   GtkWidget *popup = gtk_menu_new();
   for (const MenuItem &item : menu.items) {
      GtkWidget *entry = (item.flags & MF_SEPARATOR) ? gtk_separator_menu_item_new()
                                                     : gtk_menu_item_new_with_mnemonic(MnemonicLabel(item.text).c_str());
      if (!(item.flags & MF_SEPARATOR)) ShowShortcut(entry, item.text);
      g_object_set_data(G_OBJECT(entry), "wnd-command", GUINT_TO_POINTER(item.id));
      g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem *entry, gpointer data) {
                          static_cast<Tracking *>(data)->chosen =
                             GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(entry), "wnd-command"));
                       }),
                       &tracking);
      gtk_menu_shell_append(GTK_MENU_SHELL(popup), entry);
   }
   g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell *, gpointer data) {
                       static_cast<Tracking *>(data)->open = false;
                    }),
                    &tracking);
   gtk_widget_show_all(popup);
   DialogWidgets &widgets = WidgetsOf(dialog);
   gtk_menu_attach_to_widget(GTK_MENU(popup), widgets.window, nullptr);
   if (place == MenuPlace::AtPointer) {
      gtk_menu_popup_at_pointer(GTK_MENU(popup), nullptr);
   } else {
      gtk_menu_popup_at_widget(GTK_MENU(popup), widgets.iconButton ? widgets.iconButton : widgets.window,
                               GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
      gtk_menu_shell_select_first(GTK_MENU_SHELL(popup), TRUE);
   }
   RunUntil([&] { return !tracking.open; });
   // The chosen item is activated right after the menu closes.
   while (gtk_events_pending()) gtk_main_iteration();
   gtk_widget_destroy(popup);
   return tracking.chosen;
}

void GtkBackend::MessageBox(Window *owner, const std::string &text, const std::string &caption, UINT type)
{
   GtkWindow *parent = owner ? GTK_WINDOW(WidgetsOf(*owner).window) : nullptr;
   GtkWidget *box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                           (type & MB_ICONEXCLAMATION) ? GTK_MESSAGE_WARNING : GTK_MESSAGE_OTHER,
                                           GTK_BUTTONS_OK, "%s", text.c_str());
   // A header bar of its own shows the caption with or without a window
   // manager.
   GtkWidget *headerBar = gtk_header_bar_new();
   gtk_header_bar_set_title(GTK_HEADER_BAR(headerBar), caption.c_str());
   gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(headerBar), TRUE);
   gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(headerBar), ":close");
   gtk_widget_show(headerBar);
   gtk_window_set_titlebar(GTK_WINDOW(box), headerBar);
   gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
   gtk_window_set_position(GTK_WINDOW(box), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
   gtk_dialog_run(GTK_DIALOG(box));
   gtk_widget_destroy(box);
}

bool GtkBackend::ChooseFileToOpen(Window *owner, const std::vector<FileFilter> &filters, bool showReadOnly,
                                  const std::string &folder, std::string &path)
{
   GtkWindow *parent = owner ? GTK_WINDOW(WidgetsOf(*owner).window) : nullptr;
   // A header bar of its own holds Cancel and Open, so that no frame of a
   // window manager's adds to the size capped below.
   GtkWidget *chooser = GTK_WIDGET(g_object_new(GTK_TYPE_FILE_CHOOSER_DIALOG, "title", "Open", "transient-for", parent,
                                                "action", GTK_FILE_CHOOSER_ACTION_OPEN, "use-header-bar", TRUE,
                                                nullptr));
   gtk_dialog_add_buttons(GTK_DIALOG(chooser), "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
   gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
   // Left to itself the chooser asks for a size that grows with the square of
   // the text scale: without a window manager to hold it back it opens larger
   // than the screen, its buttons out of reach. It gets at most the work area
   // of the monitor that it opens on.
   GdkRectangle area = WorkArea(parent);
   GdkGeometry limit = {};
   limit.max_width = area.width;
   limit.max_height = area.height;
   gtk_window_set_geometry_hints(GTK_WINDOW(chooser), nullptr, &limit, GDK_HINT_MAX_SIZE);
   // GTK's own patterns heed case; the layer's filter decides instead.
   for (const FileFilter &filter : filters) {
      GtkFileFilter *gtkFilter = gtk_file_filter_new();
      gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
      gtk_file_filter_add_custom(gtkFilter, GTK_FILE_FILTER_DISPLAY_NAME, ListsFile, const_cast<FileFilter *>(&filter),
                                 nullptr);
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), gtkFilter);
   }
   if (!folder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
   // Its state is offered, as the platform's dialog does, and never read.
   if (showReadOnly)
      gtk_file_chooser_set_extra_widget(GTK_FILE_CHOOSER(chooser), gtk_check_button_new_with_mnemonic("Open as _read-only"));
   // Its least width would beat the limit.
   KeepWithinWidth(GTK_CONTAINER(chooser), &area);
   g_signal_connect(chooser, "check-resize", G_CALLBACK(KeepWithinWidth), &area);
   bool chosen = gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT;
   if (chosen) {
      gchar *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
      chosen = name != nullptr;
      if (name) path = name;
      g_free(name);
   }
   gtk_widget_destroy(chooser);
   return chosen;
}

} // namespace wnd
