#pragma once

// The arithmetic of the paged scroll views: which page an offset shows, how a looping offset wraps,
// and how long a settling move lasts. Offsets and lengths are in points, speeds in points a frame.

namespace kz2::paging {

inline constexpr float FallbackSettleSeconds = 0.5f; // a settle whose formula gives no usable time
inline constexpr float OffsetEpsilon = 1.1920929e-7f; // points; closer than this is on the page
inline constexpr int NoPage = -10000; // the page answered when paging does not apply

// The page at `offset` along a row of `pageLength`-long pages: offsets run toward negative values
// as pages advance, and halves round away from zero.
int pageAtOffset(float offset, float pageLength);

// A horizontal looping offset runs from -loop to 0; one past either end comes back by one loop.
float wrapHorizontal(float x, float loopLength);
// A vertical looping offset runs from 0 to the loop length.
float wrapVertical(float y, float loopLength);

// Seconds for an eased settle over `distance` at `speed`: 1 / (60 (1 + cbrt(speed / distance - 1))).
// The formula breaks down at speed 0 and for speeds below the distance, so any answer that is not
// finite and positive becomes the fallback.
float easedSettleSeconds(float speed, float distance);

// Seconds to snap onto the nearest page from `distance` points away: half a second plus up to a
// quarter for a whole page.
float snapSettleSeconds(float distance, float pageLength);

// Seconds for a page move of `distance` at `speed` (> 0): two pages' time, shortened along a sine
// ease-out for moves of up to two pages.
float pageMoveSeconds(float distance, float pageLength, float speed);

// The clamped bounce speed of a bounced settle: within +-`limit`, at least `least` away from zero
// (zero counts as positive).
float bounceSpeed(float speed, float limit, float least);

// The limits of a drag move's length: longer moves are cut to `accelDistLimit`; moves from
// `onePageMoveSpeed` up to `midMoveSpeed` are pulled to the one-page speed below `onePageMoveThreshold`
// and blended back toward their own length above it.
struct MoveShaping {
    float accelDistLimit = 0;
    float onePageMoveSpeed = 0;
    float onePageMoveThreshold = 0;
    float midMoveSpeed = 0;
};
float shapedMoveLength(float length, const MoveShaping& shaping);

// The page that a row of `pageLength`-long pages comes to rest on when the container is projected
// to `projected` while moving by `speed` points a frame: the nearest page, or the next one in the
// direction of travel when the speed beats a threshold that is `steady` at the page and ten times
// that a quarter page away from it.
int projectedPage(float projected, float pageLength, float speed, float steady);

// Where a glide from `position` at `speed` points a frame, keeping `1 - loss` of its speed each
// frame, comes to rest; the position itself when nothing is lost.
float glideRest(float position, float speed, float loss);

// The speed taken off in one frame when braking so that a glide at `speed` stops after
// `distance` points (`fallback` when it is to stop where it is).
float brakingLoss(float speed, float distance, float fallback);

} // namespace kz2::paging
