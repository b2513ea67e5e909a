#pragma once

#include "Components/Monsters/CourtRivalPlay.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

namespace kz2::testing {

// Hands out the draws a test wrote down, in order, and fails on any draw it did not expect. A
// lenient one answers the draws it was not given with the unlikeliest outcome instead: the highest
// integer and the lowest real.
class ScriptedDraws : public CourtDraws {
public:
    ScriptedDraws(std::deque<int> integers, std::deque<float> reals, bool lenient = false)
        : _integers(std::move(integers))
        , _reals(std::move(reals))
        , _lenient(lenient)
    {
    }
    int integer(int low, int high) override
    {
        if (_integers.empty()) {
            if (!_lenient) {
                ADD_FAILURE() << "an integer draw that was not scripted";
            }
            return _lenient ? high : low;
        }
        const int value = _integers.front();
        _integers.pop_front();
        EXPECT_GE(value, low);
        EXPECT_LE(value, high);
        return value;
    }
    float real(float low, float high) override
    {
        if (_reals.empty()) {
            if (!_lenient) {
                ADD_FAILURE() << "a real draw that was not scripted";
            }
            return low;
        }
        const float value = _reals.front();
        _reals.pop_front();
        EXPECT_GE(value, low);
        EXPECT_LT(value, high);
        return value;
    }
    void add(std::deque<int> integers, std::deque<float> reals = {})
    {
        _integers.insert(_integers.end(), integers.begin(), integers.end());
        _reals.insert(_reals.end(), reals.begin(), reals.end());
    }
    bool allUsed() const { return _integers.empty() && _reals.empty(); }

private:
    std::deque<int> _integers;
    std::deque<float> _reals;
    bool _lenient = false;
};

} // namespace kz2::testing
