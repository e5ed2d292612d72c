function RunScript()
	SetBirdToPoint("reza", {x = "8200", y = "6050", skin = "apron", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "8300", y = "5750", time = "1", canvScale = "0.65", delay = "1"})
	PlayAnimation("reza", {animation = "UR_consider2", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ExcuteRepair("reza", {questId = "ch4_design_some_flower_sculptures", state = "complete", auto = "true"})
	PlayAnimation("reza", {animation = "DR_happy", loop = "-1", skin = "default", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch4_add_a_centerpiece_to_the_fountain"})
	AddLastAction()
end
