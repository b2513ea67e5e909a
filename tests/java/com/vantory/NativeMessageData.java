package com.vantory;

import java.util.HashMap;

// One message between the two sides: its id and its named parameters (and, after a call, replies).
public class NativeMessageData {
    public int eventId;
    public HashMap<String, Object> params = new HashMap<>();

    public NativeMessageData() {}
}
