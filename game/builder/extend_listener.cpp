/*
 * Raises the shared event; each subscribed panel then closes itself.
 */
#include "game/builder/extend_listener.h"

namespace kivo {

void ExtendListener::Close() { CloseExtensions.Raise(); }

}  // namespace kivo
