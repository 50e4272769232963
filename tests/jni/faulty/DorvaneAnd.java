package com.qintorra.games.dorvane;

/** A host whose methods are lacking, mistyped, not static, throw or answer null. */
public final class DorvaneAnd {
    static native void nativePaySuccess(int coins);
    static native void nativeWapGoodsItemNumber(int number);

    static int checkSupportIAB() { throw new IllegalStateException(); }
    static String getVersion() { throw new IllegalStateException(); }
    static String getInstalledAppList() { return null; }

    static void setADStates(int state) { throw new IllegalStateException(); }
    static void openURL(String url) { throw new IllegalStateException(); }
    static void buyChips(double value) {}
    void shake() {}
}
