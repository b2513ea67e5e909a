#pragma once

#include <jni.h>

namespace kz2::jni {

// The Java classes and members that the bridge uses, looked up once and kept for the process.
struct JavaClasses {
    bool ready = false; // the data, map and value classes were found
    bool bound = false; // `initNative` found the notification centre

    jclass notificationCenter = nullptr;
    jmethodID receiveMessageFromNative = nullptr;

    jclass nativeMessageData = nullptr;
    jmethodID dataConstructor = nullptr;
    jfieldID eventIdField = nullptr;
    jfieldID paramsField = nullptr;

    jclass hashMap = nullptr;
    jmethodID hashMapConstructor = nullptr;
    jmethodID put = nullptr;
    jmethodID entrySet = nullptr;
    jmethodID iterator = nullptr;
    jmethodID hasNext = nullptr;
    jmethodID next = nullptr;
    jmethodID getKey = nullptr;
    jmethodID getValue = nullptr;

    jclass object = nullptr;
    jclass objectArray = nullptr;
    jclass string = nullptr;
    jclass integer = nullptr;
    jmethodID integerConstructor = nullptr;
    jmethodID intValue = nullptr;
    jclass boolean = nullptr;
    jmethodID booleanConstructor = nullptr;
    jmethodID booleanValue = nullptr;
    jclass floating = nullptr;
    jmethodID floatConstructor = nullptr;
    jmethodID floatValue = nullptr;
};

// Looks the classes up on first use.
const JavaClasses& javaClasses(JNIEnv* env);
// Finds the notification centre and its receiving method; true once they are bound.
bool bindNotificationCenter(JNIEnv* env);

// Describes and clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

} // namespace kz2::jni
