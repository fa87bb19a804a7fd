-- Shared by the headless Ardour session scripts (loaded with dofile from the folder the wrapper
-- scripts name in TARSIS_ARDOUR_SCRIPTS): failing, messages, the dummy engine, finding a plug-in.

-- error() ends the script: quit() only asks the interpreter to stop after it.
function fail(message)
    error("TARSIS-SESSION-FAILED: " .. message, 0)
end

function say(text)
    io.stderr:write(text, "\n")
end

-- The dummy backend with a sine on every input, at 48 kHz in blocks of 512.
function startEngine()
    local backend = AudioEngine:set_backend("None (Dummy)", "", "")
    if not backend then fail("no dummy backend") end
    backend:set_device_name("Sine Wave")
    backend:set_sample_rate(48000)
    backend:set_buffer_size(512)
    if AudioEngine:start(false) ~= 0 or not AudioEngine:running() then fail("the engine did not start") end
end

-- The route named trackName, the processor of the plug-in named pluginName on it, and the indexes
-- of the plug-in's control parameters by their labels.
function findPlugin(session, trackName, pluginName)
    local route = session:route_by_name(trackName)
    if route:isnil() then fail("no track named " .. trackName) end
    local i = 0
    while true do
        local processor = route:nth_plugin(i)
        if processor:isnil() then fail("the plug-in is not on the track") end
        local plugin = processor:to_insert():plugin(0)
        if plugin:name() == pluginName then
            local indexes = {}
            for p = 0, plugin:parameter_count() - 1 do
                local index = plugin:nth_parameter(p, true)
                if plugin:parameter_is_control(index) then
                    local _, descriptor = plugin:get_parameter_descriptor(index, ARDOUR.ParameterDescriptor())
                    indexes[descriptor[2].label] = index
                end
            end
            return route, processor, indexes
        end
        i = i + 1
    end
end

-- A new session in folder with one stereo track named trackName that hears its input (the dummy
-- backend's sine) and carries the plug-in as its first processor; answers the session, the track
-- and the plug-in's processor.
function newSessionWithPlugin(folder, trackName, pluginName, pluginType)
    local session = create_session(folder, "tarsis", 48000)
    if not session then fail("cannot create the session") end
    local tracks = session:new_audio_track(2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
                                           ARDOUR.TrackMode.Normal, true)
    if tracks:size() ~= 1 then fail("cannot add a stereo track") end
    local track = tracks:front()
    local plugin = ARDOUR.LuaAPI.new_plugin(session, pluginName, pluginType, "")
    if plugin:isnil() then fail("Ardour does not know the plug-in " .. pluginName) end
    if not track:to_route():add_processor_by_index(plugin, 0, nil, true) then fail("cannot insert the plug-in") end
    track:to_track():monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput,
                                                    PBD.GroupControlDisposition.NoGroup)
    return session, track, plugin
end
