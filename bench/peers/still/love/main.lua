-- One still picture on LOVE 11, drawn the way the engine's own loop draws: the whole window
-- every frame, 60 frames a second (paced by the loop: a virtual display has no vsync).
--
--   love bench/peers/still/love --picture Resources/image/select/background.png

local FRAME = 1 / 60

local function readOptions(args)
    local options = {}
    local i = 1
    while i <= #args do
        local name, value = args[i], args[i + 1]
        if name == "--picture" then options.picture = value
        else error("unknown option " .. tostring(name)) end
        i = i + 2
    end
    assert(options.picture, "--picture PNG is needed")
    return options
end

local function loadPicture(path)
    local file = assert(io.open(path, "rb"), "cannot read " .. path)
    local bytes = file:read("*a")
    file:close()
    local data = love.filesystem.newFileData(bytes, "picture.png")
    return love.graphics.newImage(love.image.newImageData(data))
end

function love.run()
    local options = readOptions(love.arg.parseGameArguments(arg))
    local picture = loadPicture(options.picture)
    local nextFrame = love.timer.getTime()
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return 0 end
        end
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.draw(picture, 0, 0)
        love.graphics.present()
        nextFrame = nextFrame + FRAME
        local wait = nextFrame - love.timer.getTime()
        if wait > 0 then
            love.timer.sleep(wait)
        else
            nextFrame = love.timer.getTime()
        end
    end
end
