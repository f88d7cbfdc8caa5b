# Included after project() in the wasm build: the libraries that other builds make shared are
# declared as they are everywhere, and web/ leaves them out of the build; the module links
# their objects instead.
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS TRUE)
