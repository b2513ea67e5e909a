#include "Base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {
namespace {

std::atomic<std::int64_t> liveCount {0};

} // namespace

Ref::Ref()
{
    ++liveCount;
}

Ref::~Ref()
{
    --liveCount;
}

std::int64_t Ref::liveObjects()
{
    return liveCount.load();
}

void Ref::release()
{
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance()
{
    // Never destroyed: statics that hold nodes outlive it at process exit.
    static auto* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain()
{
    // A release may autorelease more objects; those wait for the next drain.
    _draining.swap(_objects);
    for (Ref* object : _draining) {
        object->release();
    }
    _draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace eng
