-- The LOVE bunnymark's window: 960 x 640, no vsync, and only the modules it draws with.
function love.conf(t)
    t.identity = "twenty-tricks-bunnymark"
    t.window.title = "bunnymark (LOVE)"
    t.window.width = 960
    t.window.height = 640
    t.window.vsync = 0
    t.window.resizable = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
