package com.qintorra.games.dorvane;

/** A host with all nine methods. It prints each action, and sells 100 coins at once. */
public final class DorvaneAnd {
    static native void nativePaySuccess(int coins);
    static native void nativeWapGoodsItemNumber(int number);

    static int checkSupportIAB() { return 7; }
    static String getVersion() { return "2.5"; }
    static String getInstalledAppList() { return "a#\uD83D\uDC1F"; }

    static void setADStates(int state) { TestHost.say("setADStates " + state); }
    static void contactUs() { TestHost.say("contactUs"); }
    static void shake() { TestHost.say("shake"); }
    static void showInterAd() { TestHost.say("showInterAd"); }
    static void openURL(String url) { TestHost.say("openURL " + url); }

    static void buyChips(float value) {
        TestHost.say("buyChips " + value);
        nativePaySuccess(100);
    }
}
