package com.vantory;

// The Java end of the message bridge. A test installs a receiver that answers the native side.
public final class NotificationCenter {
    public interface Receiver {
        void receive(NativeMessageData data);
    }

    private static Receiver receiver = data -> {};

    public static void setReceiver(Receiver value) {
        receiver = value;
    }

    public static native void initNative();

    public static native void sendMessageNative(int id, Object data);

    public static int receiveMessageFromNative(int id, Object data, int unused1, int unused2) {
        receiver.receive((NativeMessageData) data);
        return 0;
    }

    private NotificationCenter() {}
}
