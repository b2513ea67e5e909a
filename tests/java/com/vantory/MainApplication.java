package com.vantory;

public class MainApplication {
    public native void setUpBreakpad(String dumpDirectory);
}
