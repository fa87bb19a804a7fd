-- Headless Ardour session check of one VST 3 bundle, in two runs of ardour7-lua:
--   ardour7-lua session-round-trip.lua save  <session folder> <plug-in name> <parameter name> <value>
--   ardour7-lua session-round-trip.lua check <session folder> <plug-in name> <parameter name> <value>
-- "save" starts the dummy backend with a sine on its inputs, puts the plug-in on a stereo
-- track, rolls three seconds, sets the parameter, reads it back, saves and closes. "check"
-- loads the saved session in a fresh process and finds the parameter at the same value.
-- (Closing a session that was loaded into the process that also created one hangs
-- Ardour 7.3's dummy backend, so the reload happens in a second process.)
-- The bundle must be in Ardour's scan cache (ardour-vst3-scanner -f) and on VST3_PATH.
-- An optional sixth argument "LXVST" loads the bundle's library as a VST 2 plug-in instead
-- (cached by ardour-vst-scanner -f, found on LXVST_PATH; VST 2 values are normalised).
-- Prints "TARSIS-SESSION-OK <value>" on success; any failure ends the script with an error.

local mode, folder, pluginName, parameterName, wanted = arg[1], arg[2], arg[3], arg[4], tonumber(arg[5])
local pluginType = arg[6] == "LXVST" and ARDOUR.PluginType.LXVST or ARDOUR.PluginType.VST3

dofile(os.getenv("TARSIS_ARDOUR_SCRIPTS") .. "/session-common.lua")

-- The plug-in's processor on the track named "Sine", and the index of the named parameter.
local function findParameter(session)
    local _, processor, indexes = findPlugin(session, "Sine", pluginName)
    local index = indexes[parameterName]
    if index == nil then fail("no parameter " .. parameterName) end
    return processor, index
end

local function save()
    -- The track hears its input, the dummy backend's sine, while the transport rolls.
    local session = newSessionWithPlugin(folder, "Sine", pluginName, pluginType)
    session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    sleep(3)
    session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    sleep(0.5)

    local processor, index = findParameter(session)
    if not ARDOUR.LuaAPI.set_processor_param(processor, index, wanted) then fail("cannot set the parameter") end
    sleep(0.5)
    local value = ARDOUR.LuaAPI.get_processor_param(processor, index)
    if math.abs(value - wanted) > 1e-3 then fail("the parameter reads " .. value .. " after setting " .. wanted) end
    session:save_state("", false, false, false, false, false)
    close_session()
    say("TARSIS-SESSION-OK " .. value)
end

local function check()
    local session = load_session(folder, "tarsis")
    if not session then fail("cannot load the saved session") end
    local processor, index = findParameter(session)
    local value = ARDOUR.LuaAPI.get_processor_param(processor, index)
    if math.abs(value - wanted) > 1e-3 then fail("the reloaded parameter reads " .. value .. ", saved " .. wanted) end
    close_session()
    say("TARSIS-SESSION-OK " .. value)
end

startEngine()
if mode == "save" then
    save()
elseif mode == "check" then
    check()
else
    fail("the mode is save or check")
end
