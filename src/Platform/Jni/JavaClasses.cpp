/*
 * Looks up the Java classes, methods and fields that native code needs and keeps them in one
 * static table. The first call to javaClasses fills it group by group and marks it ready only if
 * every group succeeds; the notification centre is bound separately and has its own flag. Classes
 * are stored as global references, and each group ends by clearing any pending Java exception and
 * counting it as failure.
 */
#include "Platform/Jni/JavaClasses.h"

#include "Base/Report.h"

namespace kz2::jni {
namespace {

JavaClasses s_classes;
bool s_lookedUp = false;

// A class found by FindClass is a local reference that ends with the native call, so a global one
// is made for the table. It also keeps the class loaded, without which its method ids would become
// invalid.
jclass globalClass(JNIEnv* env, const char* name)
{
    jclass local = env->FindClass(name);
    if (clearException(env) || local == nullptr) {
        eng::reportf("The Java class {} is missing", name);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

bool lookUpValueClasses(JNIEnv* env, JavaClasses& c)
{
    c.object = globalClass(env, "java/lang/Object");
    c.objectArray = globalClass(env, "[Ljava/lang/Object;");
    c.string = globalClass(env, "java/lang/String");
    c.integer = globalClass(env, "java/lang/Integer");
    c.boolean = globalClass(env, "java/lang/Boolean");
    c.floating = globalClass(env, "java/lang/Float");
    // Tested before any method lookup, because GetMethodID must not be given a null class.
    if (!c.object || !c.objectArray || !c.string || !c.integer || !c.boolean || !c.floating) {
        return false;
    }
    c.integerConstructor = env->GetMethodID(c.integer, "<init>", "(I)V");
    c.intValue = env->GetMethodID(c.integer, "intValue", "()I");
    c.booleanConstructor = env->GetMethodID(c.boolean, "<init>", "(Z)V");
    c.booleanValue = env->GetMethodID(c.boolean, "booleanValue", "()Z");
    c.floatConstructor = env->GetMethodID(c.floating, "<init>", "(F)V");
    c.floatValue = env->GetMethodID(c.floating, "floatValue", "()F");
    return !clearException(env);
}

bool lookUpMapClasses(JNIEnv* env, JavaClasses& c)
{
    c.hashMap = globalClass(env, "java/util/HashMap");
    // These three are needed only to find method ids, so they stay local references and are
    // released below.
    jclass set = env->FindClass("java/util/Set");
    jclass iterator = env->FindClass("java/util/Iterator");
    jclass entry = env->FindClass("java/util/Map$Entry");
    if (clearException(env) || !c.hashMap || !set || !iterator || !entry) {
        return false;
    }
    c.hashMapConstructor = env->GetMethodID(c.hashMap, "<init>", "()V");
    c.put = env->GetMethodID(c.hashMap, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    c.entrySet = env->GetMethodID(c.hashMap, "entrySet", "()Ljava/util/Set;");
    c.iterator = env->GetMethodID(set, "iterator", "()Ljava/util/Iterator;");
    c.hasNext = env->GetMethodID(iterator, "hasNext", "()Z");
    c.next = env->GetMethodID(iterator, "next", "()Ljava/lang/Object;");
    c.getKey = env->GetMethodID(entry, "getKey", "()Ljava/lang/Object;");
    c.getValue = env->GetMethodID(entry, "getValue", "()Ljava/lang/Object;");
    env->DeleteLocalRef(set);
    env->DeleteLocalRef(iterator);
    env->DeleteLocalRef(entry);
    return !clearException(env);
}

bool lookUpDataClass(JNIEnv* env, JavaClasses& c)
{
    c.nativeMessageData = globalClass(env, "com/vantory/NativeMessageData");
    if (!c.nativeMessageData) {
        return false;
    }
    c.dataConstructor = env->GetMethodID(c.nativeMessageData, "<init>", "()V");
    c.eventIdField = env->GetFieldID(c.nativeMessageData, "eventId", "I");
    c.paramsField = env->GetFieldID(c.nativeMessageData, "params", "Ljava/util/HashMap;");
    return !clearException(env);
}

} // namespace

bool clearException(JNIEnv* env)
{
    if (env->ExceptionCheck() == JNI_FALSE) {
        return false;
    }
    // The description must come before the clearing, which drops the exception it prints.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

const JavaClasses& javaClasses(JNIEnv* env)
{
    if (!s_lookedUp) {
        // Set before the lookups, so a failed attempt is not repeated and later calls return the
        // same table with ready false.
        s_lookedUp = true;
        // The first group that fails stops the rest, so the table may be partly filled when ready
        // is false.
        s_classes.ready = lookUpValueClasses(env, s_classes) && lookUpMapClasses(env, s_classes)
            && lookUpDataClass(env, s_classes);
    }
    return s_classes;
}

bool bindNotificationCenter(JNIEnv* env)
{
    javaClasses(env);
    // Unlike the table above, a binding that failed is tried again on the next call.
    if (!s_classes.bound) {
        s_classes.notificationCenter = globalClass(env, "com/vantory/NotificationCenter");
        if (s_classes.notificationCenter) {
            // The signature stands for a static method that takes an int, an Object and two more
            // ints and returns an int.
            s_classes.receiveMessageFromNative = env->GetStaticMethodID(
                s_classes.notificationCenter, "receiveMessageFromNative", "(ILjava/lang/Object;II)I");
            s_classes.bound = !clearException(env) && s_classes.receiveMessageFromNative != nullptr;
        }
    }
    return s_classes.bound;
}

} // namespace kz2::jni
