// The Ogg Vorbis decoder's implementation, compiled here once and as it comes.
#include <stb/stb_vorbis.h>
