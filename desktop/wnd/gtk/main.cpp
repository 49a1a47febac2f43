// The entry of a program with real windows: opens the display and hands over
// to the framework.
#include <cstdio>

#include "cwinapp.h"
#include "gtk_backend.h"

int main(int argc, char **argv)
{
   const char *program = argv[0];
   if (!gtk_init_check(&argc, &argv)) {
      std::fprintf(stderr, "%s: cannot open the display\n", program);
      return 1;
   }
   wnd::GtkBackend backend;
   return AfxWinMain(argc, argv);
}
