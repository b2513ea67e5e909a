#pragma once

#include "Actions/Action.h"
#include "Actions/Easing.h"

namespace eng {

// Bends the progress of an inner action (often a whole sequence). The inner action receives the
// curve's value, which may leave [0, 1] and run backwards.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* inner);
    ActionInterval* getInnerAction() const { return _inner.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { _inner->update(ease(t)); }
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> _inner;
};

// One easing curve; `Mirror` is the curve of the reversed action.
template<float (*Curve)(float), float (*Mirror)(float)> class EaseCurve : public ActionEase {
public:
    static EaseCurve* create(ActionInterval* inner)
    {
        return inner ? createAutoreleased<EaseCurve>(inner) : nullptr;
    }
    bool init(ActionInterval* inner) { return initWithAction(inner); }

    float ease(float t) const override { return Curve(t); }
    EaseCurve* clone() const override { return create(_inner->clone()); }
    ActionInterval* reverse() const override
    {
        ActionInterval* inner = _inner->reverse();
        return inner ? EaseCurve<Mirror, Curve>::create(inner) : nullptr;
    }
};

// A curve with one parameter: the rate of the power curves, the period of the elastic ones.
template<float (*Curve)(float, float), float (*Mirror)(float, float)>
class EaseCurveWithParameter : public ActionEase {
public:
    static EaseCurveWithParameter* create(ActionInterval* inner, float parameter)
    {
        return inner ? createAutoreleased<EaseCurveWithParameter>(inner, parameter) : nullptr;
    }
    bool init(ActionInterval* inner, float parameter)
    {
        _parameter = parameter;
        return initWithAction(inner);
    }

    float ease(float t) const override { return Curve(t, _parameter); }
    EaseCurveWithParameter* clone() const override { return create(_inner->clone(), _parameter); }
    ActionInterval* reverse() const override
    {
        ActionInterval* inner = _inner->reverse();
        return inner ? EaseCurveWithParameter<Mirror, Curve>::create(inner, _parameter) : nullptr;
    }

private:
    float _parameter = 0;
};

using EaseIn = EaseCurveWithParameter<ease::rateIn, ease::rateOut>;
using EaseOut = EaseCurveWithParameter<ease::rateOut, ease::rateIn>;
using EaseInOut = EaseCurveWithParameter<ease::rateInOut, ease::rateInOut>;
using EaseSineIn = EaseCurve<ease::sineIn, ease::sineOut>;
using EaseSineOut = EaseCurve<ease::sineOut, ease::sineIn>;
using EaseSineInOut = EaseCurve<ease::sineInOut, ease::sineInOut>;
using EaseQuadOut = EaseCurve<ease::quadOut, ease::quadIn>;
using EaseCubicIn = EaseCurve<ease::cubicIn, ease::cubicOut>;
using EaseCubicOut = EaseCurve<ease::cubicOut, ease::cubicIn>;
using EaseCubicInOut = EaseCurve<ease::cubicInOut, ease::cubicInOut>;
using EaseCircleIn = EaseCurve<ease::circleIn, ease::circleOut>;
using EaseBackIn = EaseCurve<ease::backIn, ease::backOut>;
using EaseBackOut = EaseCurve<ease::backOut, ease::backIn>;
using EaseBackInOut = EaseCurve<ease::backInOut, ease::backInOut>;
using EaseBounceIn = EaseCurve<ease::bounceIn, ease::bounceOut>;
using EaseBounceOut = EaseCurve<ease::bounceOut, ease::bounceIn>;
// The parameter is the period; 0 gives each curve's default.
using EaseElasticOut = EaseCurveWithParameter<ease::elasticOut, ease::elasticIn>;

} // namespace eng
