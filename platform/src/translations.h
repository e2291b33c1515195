// The toolkit's own texts (standard buttons, edit menus) in the interface's language.
// Internal to the layer.
#pragma once

namespace platform {

// Installs the toolkit's Chinese translations once, after the application object
// exists; false when the distribution's translation file is missing (English texts stay).
bool LoadToolkitTranslations();

} // namespace platform
