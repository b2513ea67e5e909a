package com.vantory;

public class AudioTrack {
    public native Object readAndDecodeOgg(String path);
}
