function RunScript()
	SetBirdToPoint("reza", {x = "4300", y = "3760", skin = "apron", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "4150", y = "3640", time = "0.8", canvScale = "0.7", delay = "1"})
	ExcuteRepair("reza", {questId = "ch3_customer0", state = "complete", auto = "true"})
	AddLastAction()
end
