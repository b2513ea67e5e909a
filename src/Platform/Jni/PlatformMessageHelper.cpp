/*
 * Carries parameters between the bridge's `PlatformValue` types and a Java data object that holds
 * a hash map of boxed values. For a call to Java, the constructor makes the object and the map,
 * `addParam` boxes values into the map, and `sendAndProcessMessage` attaches it, calls Java and
 * reads the map back. For a call from Java, the other constructor goes straight to reading. Both
 * ways end in `_replies`, which `replies` hands out. Java exceptions are cleared along the way,
 * because JNI forbids most calls while one is pending.
 */
#include "Platform/Jni/PlatformMessageHelper.h"

#include "Core/Vocabulary/MessageIds.h"
#include "Platform/Jni/JavaClasses.h"

#include <optional>

namespace kz2::jni {
namespace {

// Copies the characters so that the Java buffer can be released at once. A failure gives an empty
// string, which a caller can't tell from an empty Java string.
std::string toString(JNIEnv* env, jstring text)
{
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return {};
    }
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

// All or nothing: one null or non-string element rejects the whole array. An empty array is valid
// and gives an empty list, not an empty optional.
std::optional<std::vector<std::string>> toTexts(JNIEnv* env, jobjectArray array)
{
    const JavaClasses& classes = javaClasses(env);
    std::vector<std::string> texts;
    const jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        LocalRef<> item(env, env->GetObjectArrayElement(array, i));
        if (clearException(env) || !item || !env->IsInstanceOf(item.get(), classes.string)) {
            return std::nullopt;
        }
        texts.push_back(toString(env, static_cast<jstring>(item.get())));
    }
    return texts;
}

// The bridge's value of a Java object; empty for null and for types that the bridge does not carry.
std::optional<PlatformValue> toValue(JNIEnv* env, jobject value)
{
    const JavaClasses& classes = javaClasses(env);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::optional<PlatformValue> result;
    // The tests are by class with no number conversion, so a Java Long or Double matches none of
    // them and the result stays empty.
    if (env->IsInstanceOf(value, classes.integer)) {
        result = static_cast<std::int32_t>(env->CallIntMethod(value, classes.intValue));
    } else if (env->IsInstanceOf(value, classes.boolean)) {
        result = env->CallBooleanMethod(value, classes.booleanValue) == JNI_TRUE;
    } else if (env->IsInstanceOf(value, classes.floating)) {
        result = static_cast<float>(env->CallFloatMethod(value, classes.floatValue));
    } else if (env->IsInstanceOf(value, classes.string)) {
        result = toString(env, static_cast<jstring>(value));
    } else if (env->IsInstanceOf(value, classes.objectArray)) {
        // A Java String[] is also an Object[], so both arrive here and `toTexts` checks the
        // elements.
        if (auto texts = toTexts(env, static_cast<jobjectArray>(value))) {
            result = std::move(*texts);
        }
    }
    // If unboxing threw, the value read is meaningless, so it is dropped together with the
    // exception.
    return clearException(env) ? std::nullopt : result;
}

} // namespace

PlatformMessageHelper::PlatformMessageHelper(JNIEnv* env, std::int32_t eventId)
    : _env(env)
    , _eventId(eventId)
{
    const JavaClasses& classes = javaClasses(env);
    if (!classes.ready) {
        return;
    }
    // `LocalRef` deletes what it holds, so it gets a new local reference and the cached class
    // stays intact.
    _class = LocalRef<jclass>(env, static_cast<jclass>(env->NewLocalRef(classes.nativeMessageData)));
    _object = LocalRef<>(env, env->NewObject(classes.nativeMessageData, classes.dataConstructor));
    _params = LocalRef<>(env, env->NewObject(classes.hashMap, classes.hashMapConstructor));
    // A null `_object` is the mark of failure: `isValid` turns false and `sendAndProcessMessage`
    // returns without calling Java.
    if (clearException(env) || !_object || !_params) {
        _object.reset();
        return;
    }
    _put = classes.put;
    env->SetIntField(_object.get(), classes.eventIdField, eventId);
}

PlatformMessageHelper::PlatformMessageHelper(JNIEnv* env, jobject data)
    : _env(env)
{
    const JavaClasses& classes = javaClasses(env);
    if (!classes.ready || data == nullptr || !env->IsInstanceOf(data, classes.nativeMessageData)) {
        return;
    }
    _class = LocalRef<jclass>(env, env->GetObjectClass(data));
    // The argument belongs to the caller; the helper takes a second reference that it may delete
    // itself.
    _object = LocalRef<>(env, env->NewLocalRef(data));
    _put = classes.put;
    _eventId = env->GetIntField(data, classes.eventIdField);
    // The parameters of an incoming call are read by the same code as replies, so the caller gets
    // them from `replies`.
    processMessage();
}

// Stores one entry, or nothing when there is no map or the key can't be made. A null value is
// allowed and leaves the name in the map.
void PlatformMessageHelper::put(const char* name, jobject value)
{
    if (!_params) {
        return;
    }
    LocalRef<jstring> key(_env, _env->NewStringUTF(name));
    if (clearException(_env) || !key) {
        return;
    }
    // The map's put returns the value it replaced as a new local reference, which is held here
    // only to be released.
    LocalRef<> previous(_env, _env->CallObjectMethod(_params.get(), _put, key.get(), value));
    clearException(_env);
}

// The map holds objects only, so the number is boxed first. If boxing throws, the parameter is
// left out and the others still go; the overloads below do the same.
void PlatformMessageHelper::addParam(const char* name, std::int32_t value)
{
    const JavaClasses& classes = javaClasses(_env);
    LocalRef<> boxed(
        _env, _env->NewObject(classes.integer, classes.integerConstructor, static_cast<jint>(value)));
    if (!clearException(_env)) {
        put(name, boxed.get());
    }
}

void PlatformMessageHelper::addParam(const char* name, bool value)
{
    const JavaClasses& classes = javaClasses(_env);
    LocalRef<> boxed(
        _env, _env->NewObject(classes.boolean, classes.booleanConstructor, value ? JNI_TRUE : JNI_FALSE));
    if (!clearException(_env)) {
        put(name, boxed.get());
    }
}

void PlatformMessageHelper::addParam(const char* name, float value)
{
    const JavaClasses& classes = javaClasses(_env);
    LocalRef<> boxed(
        _env, _env->NewObject(classes.floating, classes.floatConstructor, static_cast<jfloat>(value)));
    if (!clearException(_env)) {
        put(name, boxed.get());
    }
}

void PlatformMessageHelper::addParam(const char* name, const std::string& value)
{
    LocalRef<jstring> text(_env, _env->NewStringUTF(value.c_str()));
    if (!clearException(_env)) {
        put(name, text.get());
    }
}

void PlatformMessageHelper::addParam(const char* name, const std::vector<std::string>& value)
{
    // An empty list goes over as a null entry. Read back unchanged, it yields no reply, since
    // `toValue` gives nothing for null.
    if (value.empty()) {
        put(name, nullptr);
        return;
    }
    const JavaClasses& classes = javaClasses(_env);
    LocalRef<jobjectArray> array(
        _env, _env->NewObjectArray(static_cast<jsize>(value.size()), classes.object, nullptr));
    if (clearException(_env) || !array) {
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        LocalRef<jstring> text(_env, _env->NewStringUTF(value[i].c_str()));
        // A failed element abandons the whole list, so Java never sees one with gaps.
        if (clearException(_env)) {
            return;
        }
        _env->SetObjectArrayElement(array.get(), static_cast<jsize>(i), text.get());
    }
    put(name, array.get());
}

void PlatformMessageHelper::addParam(const char* name, const PlatformValue& value)
{
    // The overload is picked by the exact type held. A type added to `PlatformValue` needs its own
    // overload, or it may convert back to `PlatformValue` and call this one without end.
    std::visit([&](const auto& typed) { addParam(name, typed); }, value);
}

void PlatformMessageHelper::sendAndProcessMessage()
{
    const JavaClasses& classes = javaClasses(_env);
    if (!_object || !classes.bound) {
        return;
    }
    // Attached here, after the `addParam` calls have filled the map.
    _env->SetObjectField(_object.get(), classes.paramsField, _params.get());
    // The returned int is ignored; answers come back through the parameter map.
    _env->CallStaticIntMethod(classes.notificationCenter, classes.receiveMessageFromNative,
        Msg_Platform_Message, _object.get(), 0, 0);
    clearException(_env);
    // Java may have put another map into the field, so the old reference is dropped and
    // `processMessage` fetches the field again.
    _params.reset();
    processMessage();
}

// Walks the map through its entry set and iterator. Needs a non-null `_object`, so check `isValid`
// before calling it from outside.
void PlatformMessageHelper::processMessage()
{
    const JavaClasses& classes = javaClasses(_env);
    // Cleared first, so replies never mix with those of an earlier read. If a Java call throws
    // midway, the entries read so far are kept.
    _replies.clear();
    _params = LocalRef<>(_env, _env->GetObjectField(_object.get(), classes.paramsField));
    if (!_params) {
        return;
    }
    LocalRef<> entries(_env, _env->CallObjectMethod(_params.get(), classes.entrySet));
    if (clearException(_env) || !entries) {
        return;
    }
    LocalRef<> iterator(_env, _env->CallObjectMethod(entries.get(), classes.iterator));
    if (clearException(_env) || !iterator) {
        return;
    }
    while (true) {
        const bool more = _env->CallBooleanMethod(iterator.get(), classes.hasNext) == JNI_TRUE;
        if (clearException(_env) || !more) {
            return;
        }
        LocalRef<> entry(_env, _env->CallObjectMethod(iterator.get(), classes.next));
        if (clearException(_env) || !entry) {
            return;
        }
        LocalRef<> key(_env, _env->CallObjectMethod(entry.get(), classes.getKey));
        if (clearException(_env)) {
            return;
        }
        LocalRef<> value(_env, _env->CallObjectMethod(entry.get(), classes.getValue));
        if (clearException(_env)) {
            return;
        }
        // An entry with a null or non-string key, or with a value the bridge can't carry, is
        // skipped without ending the walk.
        if (key && _env->IsInstanceOf(key.get(), classes.string)) {
            if (auto converted = toValue(_env, value.get())) {
                _replies.set(toString(_env, static_cast<jstring>(key.get())), std::move(*converted));
            }
        }
    }
}

PlatformParams PlatformMessageHelper::replies() const
{
    return _replies;
}

} // namespace kz2::jni
