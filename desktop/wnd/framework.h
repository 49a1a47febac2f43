// Everything that the program's dialog classes are written against.
#ifndef WND_FRAMEWORK_H
#define WND_FRAMEWORK_H

#include "cdialog.h"
#include "cstring.h"
#include "cwinapp.h"
#include "cwnd.h"
#include "files.h"
#include "resources.h"
#include "types.h"

#endif
