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

} // namespace kz2::paging
