/*
 * Each name goes to LoadThroughCache both bare and with its folder in front; the text of a failure
 * carries the bare name.
 */
#include "TextureCache.h"

#include "CacheLoad.h"

namespace vantorel {

cTextures::cTextures(Loader load, Failure fail) : load_(std::move(load)), fail_(std::move(fail)) {}

int32_t cTextures::Texture(const std::string& name) {
  return LoadThroughCache(cache_, "game\\images\\" + name, name, load_, nullptr,
                          [&](int32_t number) { fail_(number, "Texture: " + name + " failed to load."); });
}

}  // namespace vantorel
