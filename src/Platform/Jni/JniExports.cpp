// The library's entry points for the Java part.

#include "Core/Vocabulary/MessageIds.h"
#include "Platform/CrashHandler.h"
#include "Platform/Jni/JavaClasses.h"
#include "Platform/Jni/JniEnv.h"
#include "Platform/Jni/PlatformMessageHelper.h"
#include "Platform/PlatformMessageHandler.h"
#include "Platform/PlatformMessageNames.h"

namespace kz2::jni {
namespace {

// Only the machine is kept, because a JNIEnv belongs to one thread while the JavaVM may be used
// from all of them.
JavaVM* s_vm = nullptr;

// The Java part as the platform peer: each call becomes one `NativeMessageData` handed to Java.
class JavaPeer : public PlatformPeer {
public:
    // The params travel both ways: they go out as arguments and are then replaced by what Java
    // left in the map. Without an environment the call stays untouched.
    void exchange(PlatformCall& call) override
    {
        JNIEnv* env = currentEnv();
        if (env == nullptr) {
            return;
        }
        PlatformMessageHelper helper(env, call.eventId);
        for (const auto& [name, value] : call.params.entries()) {
            helper.addParam(name.c_str(), value);
        }
        helper.sendAndProcessMessage();
        call.params = helper.replies();
    }
};

// Static, so that the address given to `setPlatformPeer` outlives `initNative`.
JavaPeer s_peer;

// Writes the native ids into the static int fields of the Java class, so that both sides use the
// same numbers. A name that Java lacks raises an exception, which must be cleared before the next
// lookup; the loop then goes on with the other names.
void publishMessageIds(JNIEnv* env)
{
    LocalRef<jclass> messages(env, env->FindClass("com/vantory/Messages"));
    if (clearException(env) || !messages) {
        return;
    }
    for (const PlatformMessageName& entry : PlatformMessageNames) {
        jfieldID field = env->GetStaticFieldID(messages.get(), entry.name, "I");
        if (clearException(env) || field == nullptr) {
            continue;
        }
        env->SetStaticIntField(messages.get(), field, entry.id);
    }
}

} // namespace

void setJavaVm(JavaVM* vm)
{
    s_vm = vm;
}

JNIEnv* currentEnv()
{
    if (s_vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    // A thread that Java did not start has no environment until it is attached. On other failures
    // `env` is null and is returned as such.
    if (s_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (s_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
            return nullptr;
        }
        return attached;
    }
    return static_cast<JNIEnv*>(env);
}

} // namespace kz2::jni

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    kz2::jni::setJavaVm(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_vantory_NotificationCenter_initNative(JNIEnv* env, jclass /*cls*/)
{
    // The peer is installed only once the receiving method is bound, since `sendAndProcessMessage`
    // does nothing before that. The ids are published in either case.
    if (kz2::jni::bindNotificationCenter(env)) {
        kz2::setPlatformPeer(&kz2::jni::s_peer);
    }
    kz2::jni::publishMessageIds(env);
}

JNIEXPORT void JNICALL Java_com_vantory_NotificationCenter_sendMessageNative(
    JNIEnv* env, jclass /*cls*/, jint id, jobject data)
{
    if (id == kz2::Msg_Show_Alert_Dialog) {
        return;
    }
    // Only `Msg_Platform_Message` has its data object read; other ids go on bare, with a null
    // call.
    if (id != kz2::Msg_Platform_Message) {
        kz2::receivePlatformMessage(id, nullptr);
        return;
    }
    kz2::jni::PlatformMessageHelper helper(env, data);
    if (!helper.isValid()) {
        return;
    }
    // Lives on this stack frame, so the pointer handed on holds only until
    // `receivePlatformMessage` returns.
    const kz2::PlatformCall call {helper.eventId(), helper.replies()};
    kz2::receivePlatformMessage(id, &call);
}

JNIEXPORT void JNICALL Java_com_vantory_MainApplication_setUpBreakpad(
    JNIEnv* env, jobject /*self*/, jstring dumpDirectory)
{
    if (dumpDirectory == nullptr) {
        return;
    }
    const char* chars = env->GetStringUTFChars(dumpDirectory, nullptr);
    if (chars == nullptr) {
        kz2::jni::clearException(env);
        return;
    }
    // The characters are valid only until the release below, so a path needed at crash time has to
    // be copied during this call.
    kz2::installCrashHandler(chars);
    env->ReleaseStringUTFChars(dumpDirectory, chars);
}

// The Java audio track decodes for itself; nothing is decoded here.
JNIEXPORT jobject JNICALL Java_com_vantory_AudioTrack_readAndDecodeOgg(
    JNIEnv* /*env*/, jobject /*self*/, jstring /*path*/)
{
    return nullptr;
}

} // extern "C"
