// The implementations of the stb headers the front end uses. On the desktop they come compiled in Debian's
// libstb; a browser build compiles them from the same headers here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
