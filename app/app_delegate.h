#pragma once
// The application object: it answers the launch, and the moves to the
// background and back. It holds no data of its own.
class AppDelegate {
  public:
    AppDelegate();
    ~AppDelegate();

    // Sets up the advertising service, the view and the first scene.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The drawing surface the view asks for.
    static void initGLContextAttrs();
};
