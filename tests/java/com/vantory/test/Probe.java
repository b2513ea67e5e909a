package com.vantory.test;

// Broadcasts the game's messages from its native side and reports what the game received.
final class Probe {
    static native void start();

    static native String query(int id);

    static native void send(int which);

    static native String exchangeAllTypes();

    static native String takeLog();

    static native void broadcastMany(int count);

    private Probe() {}
}
