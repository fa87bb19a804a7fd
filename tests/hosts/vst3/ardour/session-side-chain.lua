-- Headless Ardour check of a plug-in's side-chain input, in two runs of ardour7-lua:
--   ardour7-lua session-side-chain.lua save  <folder> <plug-in name> <VST3|LXVST> [<key parameter> <on value> [<parameter> <value>]...]
--   ardour7-lua session-side-chain.lua check <folder> <plug-in name> <VST3|LXVST> [<key parameter> <on value>]
-- "save" starts the dummy backend with a sine on its inputs, puts the plug-in on a stereo track
-- whose input trim lowers the sine by 20 dB, gives the plug-in a side chain fed by the backend's
-- capture ports at full level (a VST 3 plug-in's auxiliary bus takes it by itself; a VST 2
-- plug-in's inputs 3 and 4 are wired to it), sets the parameters and rolls. With a key parameter
-- given, the track's output level is read with it off and then on, and the key must open the
-- plug-in's output (a gate that only the loud side chain can open); the session is saved with the
-- key on. "check" loads the saved session in a fresh process, finds the side chain still connected
-- and, with a key parameter, the output open.
-- The plug-in must be in Ardour's scan cache, found through VST3_PATH or LXVST_PATH.
-- Prints "TARSIS-SIDECHAIN-OK" on success; any failure ends the script with an error.

local mode, folder, pluginName, kind = arg[1], arg[2], arg[3], arg[4]
local keyName, keyOn = arg[5], tonumber(arg[6])
local pluginType = kind == "LXVST" and ARDOUR.PluginType.LXVST or ARDOUR.PluginType.VST3
local kOpenDb = -40.0     -- the trimmed sine reads -38 dBFS at the output while the plug-in passes it
local kClosedDb = -50.0   -- shut for two seconds, the falling peak meter reads far below that

dofile(os.getenv("TARSIS_ARDOUR_SCRIPTS") .. "/session-common.lua")

local function setParameter(processor, indexes, name, value)
    local index = indexes[name]
    if index == nil then fail("no parameter " .. name) end
    if not ARDOUR.LuaAPI.set_processor_param(processor, index, value) then fail("cannot set " .. name) end
end

local function outputDb(route)
    return route:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
end

-- Every side-chain port is connected to a capture port.
local function checkSideChain(processor)
    local insert = processor:to_plugininsert()
    if not insert:has_sidechain() then fail("the plug-in has no side chain") end
    local ports = insert:sidechain_input()
    local count = ports:n_ports():n_audio()
    if kind == "VST3" and count ~= 2 then fail("the side chain has " .. count .. " ports, not the stereo bus") end
    for p = 0, count - 1 do
        if not ports:audio(p):connected() then fail("side-chain port " .. p .. " is not connected") end
    end
end

local function roll(session)
    session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    sleep(1)
end

local function save()
    local session, track, plugin = newSessionWithPlugin(folder, "Main", pluginName, pluginType)
    local route = track:to_route()
    if not route:add_sidechain(plugin) then fail("cannot add a side chain") end
    local insert = plugin:to_plugininsert()
    local ports = insert:sidechain_input()
    for p = 0, ports:n_ports():n_audio() - 1 do
        ports:audio(p):connect("system:capture_" .. (p + 1))
    end
    if kind == "LXVST" then
        -- A VST 2 plug-in's side-chain inputs are plain pins: inputs 3 and 4 take the side chain.
        local audio = ARDOUR.DataType("audio")
        local map = ARDOUR.ChanMapping()
        map:set(audio, 0, 0)
        map:set(audio, 1, 1)
        map:set(audio, 2, 2)
        map:set(audio, 3, 2)
        insert:set_input_map(0, map)
    end
    checkSideChain(plugin)

    route:trim_control():set_value(0.1, PBD.GroupControlDisposition.NoGroup)
    local _, processor, indexes = findPlugin(session, "Main", pluginName)
    for a = 7, #arg - 1, 2 do
        setParameter(processor, indexes, arg[a], tonumber(arg[a + 1]))
    end
    roll(session)
    if keyName then
        setParameter(processor, indexes, keyName, 0)
        sleep(2)
        local closed = outputDb(route)
        setParameter(processor, indexes, keyName, keyOn)
        sleep(1)
        local open = outputDb(route)
        say(string.format("output %.1f dB without the key, %.1f dB keyed", closed, open))
        if not (closed < kClosedDb and open > kOpenDb) then fail("the side chain does not key the plug-in") end
    else
        sleep(1)
    end
    session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    sleep(0.5)
    session:save_state("", false, false, false, false, false)
    close_session()
    say("TARSIS-SIDECHAIN-OK")
end

local function check()
    local session = load_session(folder, "tarsis")
    if not session then fail("cannot load the saved session") end
    local route, processor = findPlugin(session, "Main", pluginName)
    checkSideChain(processor)
    roll(session)
    sleep(1)
    if keyName then
        local open = outputDb(route)
        say(string.format("output %.1f dB keyed after reloading", open))
        if open < kOpenDb then fail("the reloaded side chain does not key the plug-in") end
    end
    close_session()
    say("TARSIS-SIDECHAIN-OK")
end

startEngine()
if mode == "save" then
    save()
elseif mode == "check" then
    check()
else
    fail("the mode is save or check")
end
