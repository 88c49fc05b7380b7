package org.loom.player;

/** The engine's player: holds the application's current activity. */
public final class Player {
    private Player() {}

    public static volatile Activity currentActivity = new Activity();
}
