-- The still-picture peer's window on LOVE 11: 960 x 640, only the modules it draws with.
function love.conf(t)
    t.identity = "twenty-tricks-still"
    t.window.title = "still picture (LOVE)"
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
