function RunScript()
	SetBirdToPoint("reza", {x = "8325", y = "2272.5", skin = "apron", animation = "", delay = "0"})
	SetBirdToPoint("kiko", {x = "8505", y = "2272.5", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "8412", y = "2024", time = "1.5", canvScale = "0.6", delay = "1.5"})
	PlayAnimation("reza", {animation = "UL_hammer", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ExcuteRepair("reza", {questId = "ch5_add_compost_bins", state = "complete", auto = "true"})
	StartDrama("reza", {id = "ch5_add_compost_bins"})
	AddLastAction()
end
