#pragma once

namespace eng::ease {

// Easing curves as pure functions of progress. Each maps 0 to exactly 0 and 1 to exactly 1, so an
// eased move and its reverse cancel out; between and beyond the ends they may leave [0, 1], and
// they accept any finite input (wrapped easings hand on values outside [0, 1]).

inline constexpr float ElasticPeriod = 0.3f; // the default period of the elastic curves, in progress units
inline constexpr float BackOvershoot = 1.70158f; // how far the back curves swing past their ends

// t^rate, the curve of the rate easings; a negative t keeps its sign for fractional rates.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);
float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period = ElasticPeriod);
float elasticOut(float t, float period = ElasticPeriod);
// A period of 0 gives the default: the plain one, or 1.5 times it for the in-out curve.
float elasticInOut(float t, float period = 0);

} // namespace eng::ease
