-- The bunnymark on LOVE 11, beside our `bench/bunnymark/`: the same picture, starting
-- spread, motion, warm-up, frame count and figures, drawn through one SpriteBatch.
--
--   love bench/peers/love --picture Resources/bench/bunny.png [--bunnies N] [--frames F]
--        [--seed S] [--json FILE]

local WIDTH, HEIGHT = 960, 640
local WARM_UP_FRAMES = 60
local GRAVITY, FLOOR_BOUNCE, MAX_KICK = 0.5, 0.85, 6

local function spread(index, step)
    local value = index * step
    return value - math.floor(value)
end

-- The floor's kicks: the same 32-bit linear congruential generator as ours (exact in doubles).
local kickState = 1
local function kick()
    kickState = (kickState * 1664525 + 1013904223) % 4294967296
    return math.floor(kickState / 256) / 16777216
end

local function readOptions(args)
    local options = {bunnies = 10000, frames = 600, seed = 1}
    local i = 1
    while i <= #args do
        local name, value = args[i], args[i + 1]
        if name == "--bunnies" then options.bunnies = tonumber(value)
        elseif name == "--frames" then options.frames = tonumber(value)
        elseif name == "--seed" then options.seed = tonumber(value)
        elseif name == "--json" then options.json = value
        elseif name == "--picture" then options.picture = value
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
    local data = love.filesystem.newFileData(bytes, "bunny.png")
    return love.graphics.newImage(love.image.newImageData(data))
end

-- Bunnies as parallel arrays, in screen coordinates (y grows downward).
local function makeBunnies(count, width, height)
    local b = {x = {}, y = {}, vx = {}, vy = {}, angle = {}, spin = {}}
    local lowX, lowY = width / 2, height / 2
    local highX, highY = WIDTH - lowX, HEIGHT - lowY
    for i = 0, count - 1 do
        local n = i + 1
        b.x[n] = lowX + spread(i, 0.6180339887) * (highX - lowX)
        b.y[n] = lowY + spread(i, 0.7320508076) * (highY - lowY) / 2
        b.angle[n] = spread(i, 0.2247448714) * 360
        b.vx[n] = spread(i, 0.4142135624) * 10 - 5
        b.vy[n] = -(spread(i, 0.2360679775) * 10 - 5)
        b.spin[n] = (spread(i, 0.1415926536) - 0.5) * 10
    end
    b.lowX, b.lowY, b.highX, b.highY = lowX, lowY, highX, highY
    return b
end

local function step(b, count)
    local x, y, vx, vy, angle, spin = b.x, b.y, b.vx, b.vy, b.angle, b.spin
    local lowX, lowY, highX, highY = b.lowX, b.lowY, b.highX, b.highY
    for n = 1, count do
        local px, py = x[n] + vx[n], y[n] + vy[n]
        vy[n] = vy[n] + GRAVITY
        if px > highX then vx[n] = -vx[n]; px = highX
        elseif px < lowX then vx[n] = -vx[n]; px = lowX end
        if py > highY then
            vy[n] = vy[n] * -FLOOR_BOUNCE
            py = highY
            if kick() > 0.5 then vy[n] = vy[n] - kick() * MAX_KICK end
        elseif py < lowY then
            vy[n] = 0
            py = lowY
        end
        x[n], y[n] = px, py
        angle[n] = math.fmod(angle[n] + spin[n], 360)
    end
end

local function figures(times)
    table.sort(times)
    local count = #times
    local median
    if count % 2 == 1 then median = times[(count + 1) / 2]
    else median = (times[count / 2] + times[count / 2 + 1]) / 2 end
    local p99 = times[math.max(math.ceil(0.99 * count), 1)]
    return median, p99
end

function love.run()
    local options = readOptions(love.arg.parseGameArguments(arg))
    kickState = options.seed % 4294967296
    local picture = loadPicture(options.picture)
    local width, height = picture:getDimensions()
    local bunnies = makeBunnies(options.bunnies, width, height)
    local batch = love.graphics.newSpriteBatch(picture, options.bunnies, "stream")
    local rad = math.pi / 180
    local ox, oy = width / 2, height / 2
    local times = {}
    return function()
        local frame = 0
        while frame < WARM_UP_FRAMES + options.frames do
            local start = love.timer.getTime()
            love.event.pump()
            for name in love.event.poll() do
                if name == "quit" then return 1 end
            end
            step(bunnies, options.bunnies)
            batch:clear()
            local x, y, angle = bunnies.x, bunnies.y, bunnies.angle
            for n = 1, options.bunnies do
                batch:add(x[n], y[n], angle[n] * rad, 1, 1, ox, oy)
            end
            love.graphics.origin()
            love.graphics.clear(0, 0, 0, 1)
            love.graphics.draw(batch)
            love.graphics.present()
            if frame >= WARM_UP_FRAMES then
                times[#times + 1] = (love.timer.getTime() - start) * 1000
            end
            frame = frame + 1
        end
        local median, p99 = figures(times)
        print(string.format(
            "bunnymark: %d bunnies, window %dx%d, %d frames: median %.2f ms, p99 %.2f ms (%.0f fps)",
            options.bunnies, love.graphics.getWidth(), love.graphics.getHeight(), options.frames,
            median, p99, 1000 / median))
        if options.json then
            local out = assert(io.open(options.json, "w"), "cannot write " .. options.json)
            out:write(string.format(
                '{"mode": "window", "bunnies": %d, "frames": %d, "median_ms": %.3f, "p99_ms": %.3f}\n',
                options.bunnies, options.frames, median, p99))
            out:close()
        end
        return 0
    end
end
