package android.content;

/** Stand-in of the device's settings provider access; the settings come from Settings.System. */
public class ContentResolver {}
