package com.qintorra.games.dorvane;

import static com.qintorra.games.dorvane.DorvaneRenderer.*;

import java.nio.charset.StandardCharsets;
import java.util.concurrent.BrokenBarrierException;
import java.util.concurrent.CyclicBarrier;

/** Loads the two libraries that its first arguments name, and then follows the others as a script. */
public final class TestHost {
    private static final int WIDTH = 400;
    private static final int HEIGHT = 240;

    /** Makes a new EGL context current, in place of the last. */
    private static native void newContext(int width, int height);
    private static native int countColors();
    /** Ends the process with no chance to save. */
    private static native void die();
    /** Calls each of DorvaneAnd's nine methods through the library's bridge, that many times. */
    private static native String callEveryMethod(int rounds);

    public static void main(String[] arguments) throws InterruptedException {
        System.load(arguments[0]);
        System.load(arguments[1]);
        for (int i = 2; i < arguments.length; ++i) follow(arguments[i].split(","));
    }

    static void say(String line) {
        System.out.writeBytes((line + "\n").getBytes(StandardCharsets.UTF_8));
        System.out.flush();
    }

    private static void follow(String[] words) throws InterruptedException {
        switch (words[0]) {
            case "paths" -> nativeSetPaths(words[1], words[2]);
            case "surface" -> {
                newContext(WIDTH, HEIGHT);
                nativeSurfaceReady(WIDTH, HEIGHT);
            }
            case "frames" -> say(draw(Integer.parseInt(words[1])) ? "running" : "ended");
            case "look" -> say(countColors() > 100 ? "a picture" : "blank");
            case "tap" -> {
                nativeTouch(9, 0, 0, 0);
                for (int phase = 0; phase <= 2; ++phase) {
                    nativeTouch(phase, 5, Float.parseFloat(words[1]) * WIDTH, Float.parseFloat(words[2]) * HEIGHT);
                }
            }
            case "back" -> nativeBackKey();
            case "pause" -> elsewhere(DorvaneRenderer::nativePause);
            case "resume" -> nativeResume();
            case "buy" -> elsewhere(() -> {
                DorvaneAnd.nativeWapGoodsItemNumber(1);
                DorvaneAnd.nativePaySuccess(Integer.parseInt(words[1]));
            });
            case "exitWhileDrawing" -> {
                new Thread(() -> System.exit(0)).start();
                while (true) nativeDrawFrame();
            }
            case "payBesidePause" -> payBesidePause(Integer.parseInt(words[1]));
            case "die" -> die();
            case "call" -> say(callEveryMethod(100));
            default -> throw new IllegalArgumentException(words[0]);
        }
    }

    /** Every frame takes at least a step's time, so the game takes at least that many steps. */
    private static boolean draw(int frames) throws InterruptedException {
        for (int frame = 0; frame < frames; ++frame) {
            Thread.sleep(17);
            if (!nativeDrawFrame()) return false;
        }
        return true;
    }

    /** Each round pays one coin on this thread while another pauses the game, both let go at once. */
    private static void payBesidePause(int rounds) throws InterruptedException {
        for (int round = 0; round < rounds; ++round) {
            CyclicBarrier start = new CyclicBarrier(2);
            Thread pause = new Thread(() -> {
                await(start);
                nativePause();
            });
            pause.start();
            await(start);
            DorvaneAnd.nativePaySuccess(1);
            pause.join();
            nativeResume();
            draw(1);
        }
    }

    private static void await(CyclicBarrier barrier) {
        try {
            barrier.await();
        } catch (InterruptedException | BrokenBarrierException e) {
            throw new IllegalStateException(e);
        }
    }

    private static void elsewhere(Runnable call) throws InterruptedException {
        Thread thread = new Thread(call);
        thread.start();
        thread.join();
    }
}
