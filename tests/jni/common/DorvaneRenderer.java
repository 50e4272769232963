package com.qintorra.games.dorvane;

public final class DorvaneRenderer {
    static native void nativeSetPaths(String assets, String writable);
    static native void nativeSurfaceReady(int width, int height);
    static native boolean nativeDrawFrame();
    static native void nativeTouch(int phase, int id, float x, float y);
    static native void nativeBackKey();
    static native void nativePause();
    static native void nativeResume();
}
