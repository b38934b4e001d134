/*
 * Logs a warning that texts stay undrawn, then hands the caller an EmptyGlyphs atlas.
 */
#include "platform/web/WebGlyphs.h"

#include "engine/Log.h"
#include "platform/web/EmptyGlyphs.h"

namespace twinpath {

std::unique_ptr<GlyphAtlas> MakeWebGlyphs(Log& log) {
    log.Warn("No baked glyphs: texts are not drawn");
    return std::make_unique<EmptyGlyphs>();
}

}  // namespace twinpath
