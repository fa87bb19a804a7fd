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

-- error() ends the script: quit() only asks the interpreter to stop after it.
local function fail(message)
    error("TARSIS-SESSION-FAILED: " .. message, 0)
end

local function say(text)
    io.stderr:write(text, "\n")
end

local function startEngine()
    local backend = AudioEngine:set_backend("None (Dummy)", "", "")
    if not backend then fail("no dummy backend") end
    backend:set_device_name("Sine Wave")
    backend:set_sample_rate(48000)
    backend:set_buffer_size(512)
    if AudioEngine:start(false) ~= 0 or not AudioEngine:running() then fail("the engine did not start") end
end

-- The plug-in on the track named "Sine", and the index of the named parameter.
local function findPlugin(session)
    local route = session:route_by_name("Sine")
    if route:isnil() then fail("no track named Sine") end
    local i = 0
    while true do
        local processor = route:nth_plugin(i)
        if processor:isnil() then fail("the plug-in is not on the track") end
        local insert = processor:to_insert()
        if insert:plugin(0):name() == pluginName then
            local plugin = insert:plugin(0)
            for p = 0, plugin:parameter_count() - 1 do
                local index = plugin:nth_parameter(p, true)
                if plugin:parameter_is_control(index) then
                    local _, descriptor = plugin:get_parameter_descriptor(index, ARDOUR.ParameterDescriptor())
                    if descriptor[2].label == parameterName then return processor, index end
                end
            end
            fail("no parameter " .. parameterName)
        end
        i = i + 1
    end
end

local function save()
    local session = create_session(folder, "tarsis", 48000)
    if not session then fail("cannot create the session") end

    local tracks = session:new_audio_track(2, 2, nil, 1, "Sine", ARDOUR.PresentationInfo.max_order,
                                           ARDOUR.TrackMode.Normal, true)
    if tracks:size() ~= 1 then fail("cannot add a stereo track") end
    local track = tracks:front()
    local plugin = ARDOUR.LuaAPI.new_plugin(session, pluginName, pluginType, "")
    if plugin:isnil() then fail("Ardour does not know the plug-in " .. pluginName) end
    if not track:to_route():add_processor_by_index(plugin, 0, nil, true) then fail("cannot insert the plug-in") end

    -- The track hears its input, the dummy backend's sine, while the transport rolls.
    track:to_track():monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput,
                                                    PBD.GroupControlDisposition.NoGroup)
    session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    sleep(3)
    session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
    sleep(0.5)

    local processor, index = findPlugin(session)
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
    local processor, index = findPlugin(session)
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
