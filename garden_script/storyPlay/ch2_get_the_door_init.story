function RunScript()
	MoveCameraToPoint("reza", {x = "3950", y = "3980", time = "1", canvScale = "0.7", delay = "1"})
	Wait("reza", {delay = "0.5"})
	StartDrama("reza", {id = "ch2_answer_the_phone_init"})
	AddLastAction()
end
