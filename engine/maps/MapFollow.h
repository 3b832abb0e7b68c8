#pragma once
// The camera's follow of a sprite, run at the start of the drawing members.
namespace kwz {
class Map;
namespace maps {
// Centres the camera on the sprite it follows, if any, kept on the map.
void FollowCameraSprite(Map& map);
}  // namespace maps
}  // namespace kwz
